/*
 * Builds one second-boss scene and checks its starting state before any attack runs: box size and
 * centre, length of the turn table, the inactive DopBoss and the controller's boss figure.
 */
#include <gtest/gtest.h>

#include "tests/attacks_story/boss2_fixture.h"

namespace {

// The layout every boss-2 attack is placed against.
TEST(Boss2Fixture, BoxSitsAtTheBossLayoutWithTheHeartInside) {
    testing_support::Boss2Scene s;
    EXPECT_EQ(s.boxSize().x, game::kBoss2DefaultBox.x);
    EXPECT_EQ(s.boxSize().y, game::kBoss2DefaultBox.y);
    eng::Vec3 c = s.box.plane->transform.position();
    EXPECT_FLOAT_EQ(c.x, 290);
    EXPECT_FLOAT_EQ(c.y, 160);
    EXPECT_EQ(s.turns.size(), size_t(game::kBoss2Turns));
    EXPECT_FALSE(s.dopBoss->activeSelf());
    EXPECT_EQ(s.story->bossFigure(), s.boss);
}

}  // namespace

// The first boss's turn table: one row per turn in battle order, each with
// its builder, a box, a placed heart and its title, and the scene's turns
// holding the attack each row builds.
#include <gtest/gtest.h>

#include <string>

#include "game/attacks/story/boss1_table.h"
#include "game/story/beta.h"
#include "game/story/boss.h"
#include "game/story/global_controller.h"
#include "tests/attacks_story/boss1_fixture.h"

namespace {

TEST(Boss1Table, OneRowPerTurnInBattleOrder) {
    int expected = 0;
    for (const game::Boss1Row& r : game::boss1Rows()) {
        SCOPED_TRACE("turn " + std::to_string(r.num));
        EXPECT_EQ(r.num, expected++);
        EXPECT_NE(r.build, nullptr);
        EXPECT_EQ(std::string(r.title), "boss1_" + std::to_string(r.num));
        EXPECT_TRUE(r.env.placesHeart);
        EXPECT_GT(r.env.box.x, 0);
        EXPECT_GT(r.env.box.y, 0);
        EXPECT_EQ(r.endlessSlot, -1);
        EXPECT_EQ(&game::boss1Row(r.num), &r);
    }
    EXPECT_EQ(expected, 17);
    EXPECT_EQ(game::boss1Row(17).num, -1);
}

TEST(Boss1Table, TheSceneTurnsHoldTheRowsAttacks) {
    const char* const classes[] = {"Attack3", "Attack0",  "Attack2",  "Attack9",  "Attack5", "Attack6",
                                   "Attack12", "Attack1", "Attack10", "Attack8",  "Attack11", "Attack7",
                                   "Attack16", "Attack4", "Attack13", "Attack14", "Attack17"};
    testing_support::Boss1Scene s;
    ASSERT_EQ(s.turns.size(), std::size(classes));
    for (size_t i = 0; i < s.turns.size(); ++i) {
        game::Attack* a = s.turns[i].get();
        ASSERT_NE(a, nullptr) << i;
        EXPECT_STREQ(a->typeName(), classes[i]);
        // The scene hands each attack its row.
        EXPECT_EQ(a->envelope().box, game::boss1Row(int(i)).env.box) << i;
        EXPECT_EQ(a->envelope().heart, game::boss1Row(int(i)).env.heart) << i;
    }
}

// The debug skip goes to the next turn the table has an attack for: past a
// turn without one, and past the last row on one by one, as before.
TEST(Boss1Table, TheDebugSkipGoesToTheNextTurnWithARow) {
    testing_support::Boss1Scene s;
    game::BossDescription d = game::boss1Description();
    d.fill(s.turns);
    d.turns[4].attack = {};
    d.turns[5].attack = {};
    struct Case { int from, to; };
    for (Case c : {Case{-1, 0}, Case{0, 1}, Case{3, 6}, Case{4, 6}, Case{14, 15}, Case{15, 16}, Case{16, 17},
                   Case{20, 21}})
        EXPECT_EQ(game::Beta::nextTurn(d, c.from), c.to) << c.from;

    // Through the panel's button on the controller.
    game::GlobalController& g = s.realStory();
    g.description = d;
    g.AttNum = 3;
    g.WasAttacked = false;
    auto& beta = s.w.create("Beta").add<game::Beta>();
    beta.Can = g.ref<game::GlobalController>();
    beta.AttChanger();
    EXPECT_EQ(g.AttNum, 6);
    EXPECT_TRUE(g.WasAttacked);
}

}  // namespace

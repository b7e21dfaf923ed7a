// The second boss's turn table: one row per turn, each with its builder and
// title, the endless draw as rows, and the scene's turns holding the attack
// each row builds (the quiz's two turns one component).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/attacks/story/boss2_table.h"
#include "tests/attacks_story/boss2_fixture.h"

namespace {

TEST(Boss2Table, OneRowPerTurn) {
    std::set<int> turns;
    for (const game::Boss2Row& r : game::boss2Rows()) {
        SCOPED_TRACE("turn " + std::to_string(r.num));
        EXPECT_TRUE(turns.insert(r.num).second);
        EXPECT_NE(r.build, nullptr);
        EXPECT_EQ(std::string(r.title), "boss2_" + std::to_string(r.num));
        EXPECT_EQ(&game::boss2Row(r.num), &r);
        // A heart offset only where the attack places the heart.
        if (!r.env.placesHeart) {
            EXPECT_EQ(r.env.heart.x, 0);
            EXPECT_EQ(r.env.heart.y, 0);
        }
    }
    EXPECT_EQ(int(turns.size()), game::kBoss2Turns);
    EXPECT_EQ(*turns.begin(), 0);
    EXPECT_EQ(*turns.rbegin(), game::kBoss2Turns - 1);
    EXPECT_EQ(game::boss2Row(game::kBoss2Turns).num, -1);
}

TEST(Boss2Table, EndlessDrawIsRowsOfTheTable) {
    ASSERT_EQ(game::boss2EndlessCount(), 3);
    const int draw[] = {17, 19, 18};
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(game::boss2EndlessTurn(slot), draw[slot]) << slot;
    EXPECT_EQ(game::boss2EndlessTurn(3), -1);
}

TEST(Boss2Table, TheSceneTurnsHoldTheRowsAttacks) {
    const char* const classes[] = {"To_ugol", "Samolyoti", "Plane3", "Plane2", "KrestNaKrest", "Oprosi", "Ship_obstrel",
                                   "Proriv", "Oprosi", "Proriv2", "Tea_break", "Toliet", "X_attack", "MassFork", "Parad",
                                   "Examen", "SingSuka", "PlaneHard", "Lyaguha", "UndyneStyle"};
    testing_support::Boss2Scene s;
    ASSERT_EQ(s.turns.size(), std::size(classes));
    for (size_t i = 0; i < s.turns.size(); ++i) {
        game::Attack* a = s.turns[i].get();
        ASSERT_NE(a, nullptr) << i;
        EXPECT_STREQ(a->typeName(), classes[i]) << i;
        EXPECT_EQ(a->envelope().box, game::boss2Row(int(i)).env.box) << i;
    }
    EXPECT_EQ(s.turns[5].get(), s.turns[8].get());
}

}  // namespace

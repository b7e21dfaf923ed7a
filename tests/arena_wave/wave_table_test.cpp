// The wave arena's turn table: one row per attack number, rows that say what
// they mean, the endless cycle as rows, and the scene's observations (the
// attack suites' extra facts) agreeing with the rows they add to.
#include <gtest/gtest.h>

#include <set>

#include "game/arena/wave/wave_table.h"
#include "tests/arena_wave/attack_table.h"

namespace {

using wave_support::Seen;

TEST(WaveTable, OneRowForEachAttackNumber) {
    std::set<int> nums;
    for (const game::WaveRow& r : game::waveRows()) {
        EXPECT_TRUE(nums.insert(r.num).second) << "two rows numbered " << r.num;
        EXPECT_NE(r.build, nullptr) << r.num;
        EXPECT_EQ(std::string(r.title), "wave_" + std::to_string(r.num));
        EXPECT_EQ(&game::waveRow(r.num), &r);
    }
    for (int n = 0; n < game::waveFixedCount(); ++n) EXPECT_TRUE(nums.count(n)) << "no row numbered " << n;
    EXPECT_EQ(game::waveRow(game::waveFixedCount()).num, -1);
    EXPECT_EQ(game::waveRow(-1).num, -1);
}

// A heart offset only where the attack places the heart; a box for every
// attack, the quiz round's too.
TEST(WaveTable, EveryRowSaysWhatItMeans) {
    for (const game::WaveRow& r : game::waveRows()) {
        SCOPED_TRACE("attack number " + std::to_string(r.num));
        if (!r.env.placesHeart) {
            EXPECT_FLOAT_EQ(r.env.heart.x, 0);
            EXPECT_FLOAT_EQ(r.env.heart.y, 0);
        }
        EXPECT_GE(r.env.seconds, 0);
        EXPECT_GT(r.env.box.x, 0);
        EXPECT_GT(r.env.box.y, 0);
    }
}

// What the suites see beyond a row never stands in for the row: a seen heart
// only where the attack leaves the heart alone, a seen end only where the row
// has no fixed length.
TEST(WaveTable, EveryRowAgreesWithTheSeenAttack) {
    for (const Seen& s : wave_support::kSeen) {
        SCOPED_TRACE("attack number " + std::to_string(s.num));
        const game::WaveRow& r = game::waveRow(s.num);
        ASSERT_EQ(r.num, s.num);
        if (r.env.placesHeart) {
            EXPECT_FLOAT_EQ(s.heart.x, 0);
            EXPECT_FLOAT_EQ(s.heart.y, 0);
        }
        if (r.env.seconds > 0) {
            EXPECT_EQ(s.end, 0);
        }
    }
    // The attacks ended by their own goal: the checkerboard never ends by
    // itself, the finale after its last blaster.
    EXPECT_EQ(wave_support::rowOf(2).end, 0);
    EXPECT_DOUBLE_EQ(wave_support::rowOf(19).end, 17.5);
    EXPECT_EQ(game::waveRow(2).env.seconds, 0);
    EXPECT_EQ(game::waveRow(19).env.seconds, 0);
}

TEST(WaveTable, EndlessCycleIsRowsOfTheTable) {
    EXPECT_EQ(game::waveEndlessCycleLength(), 5);
    const int cycle[] = {5, 17, 13, 19, 18};
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(game::waveEndlessAttack(slot), cycle[slot]) << slot;
        EXPECT_EQ(game::waveRow(cycle[slot]).endlessSlot, slot);
    }
    EXPECT_EQ(game::waveEndlessAttack(5), -1);
    // The quiz round is outside the cycle; its box holds the four answer
    // zones, the heart in its middle.
    const game::WaveRow& quiz = game::waveRow(14);
    EXPECT_EQ(quiz.endlessSlot, -1);
    EXPECT_FLOAT_EQ(quiz.env.box.x, 38);
    EXPECT_FLOAT_EQ(quiz.env.box.y, 65);
    EXPECT_TRUE(quiz.env.placesHeart);
    EXPECT_FLOAT_EQ(quiz.env.heart.x, 0);
    EXPECT_FLOAT_EQ(quiz.env.heart.y, 0);
}

}  // namespace

// The wave table the attacks read agrees with what each attack is seen to do
// in the real scene (the rows the attack suites check).
#include <gtest/gtest.h>

#include "game/attacks/wave/wave_table.h"
#include "tests/arena_wave/attack_table.h"

namespace {

using wave_support::AttackRow;

void agrees(const AttackRow& r) {
    SCOPED_TRACE("attack number " + std::to_string(r.num));
    const game::WaveEnvelope& e = game::waveEnvelope(r.num);
    ASSERT_EQ(e.num, r.num);
    EXPECT_FLOAT_EQ(e.box.x, r.box.x);
    EXPECT_FLOAT_EQ(e.box.y, r.box.y);
    if (e.placesHeart) {
        EXPECT_FLOAT_EQ(e.heart.x, r.heart.x);
        EXPECT_FLOAT_EQ(e.heart.y, r.heart.y);
    }
    // A fixed length is the one seen; an attack ended by its own goal has none.
    if (e.seconds > 0) {
        EXPECT_DOUBLE_EQ(e.seconds, r.end);
    }
    if (r.end == 0) {
        EXPECT_EQ(e.seconds, 0);
    }
}

TEST(WaveTable, EveryRowAgreesWithTheSeenAttack) {
    for (const auto* rows : {std::begin(wave_support::kRows0to4), std::begin(wave_support::kRows5to9)})
        for (int k = 0; k < 5; ++k) agrees(rows[k]);
    for (const AttackRow& r : wave_support::kRows10to19) agrees(r);
}

TEST(WaveTable, EndlessCycleIsRowsOfTheTable) {
    EXPECT_EQ(game::waveEndlessCycleLength(), 5);
    const int cycle[] = {5, 17, 13, 19, 18};
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(game::waveEndlessAttack(slot), cycle[slot]) << slot;
        EXPECT_EQ(game::waveEnvelope(cycle[slot]).endlessSlot, slot);
    }
    EXPECT_EQ(game::waveEndlessAttack(5), -1);
    EXPECT_EQ(game::waveEnvelope(14).num, -1);  // the quiz round sizes its own box
}

}  // namespace

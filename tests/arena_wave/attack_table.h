#pragma once
// Each wave attack's box, heart placement and end, read off the wave arena's
// turn table, which the attack suites check row by row through the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/arena/wave/wave_table.h"
#include "tests/arena_wave/wave_fixture.h"

namespace wave_support {

struct AttackRow {
    int num;
    eng::Vec2 box;           // box size while it runs
    eng::Vec2 centre;        // box centre while it runs
    eng::Vec2 heart;         // the heart's offset from that centre right after the start
    double end;              // seconds to its end; 0: only its own goal ends it
    eng::Vec2 heartAfter{};  // the heart's offset from the resting centre once it has ended
};

inline constexpr eng::Vec2 kRest{283, 107};

// What the scene shows of an attack beyond its turn table row: where it moves
// the box, where the heart stands after the start when the attack does not
// place it, when an attack ended by its own rule ends, and where it leaves
// the heart. Attacks not listed keep the resting box and leave the heart
// where it was.
struct Seen {
    int num;
    eng::Vec2 centre = kRest;
    eng::Vec2 heart{};
    double end = 0;
    eng::Vec2 heartAfter{};
};

inline constexpr Seen kSeen[] = {
    {1, {292, 163}},
    {2, kRest, {124 - 283, 0}},
    {3, {283, 132}, {}, 0, {0, 25}},
    {7, {283, 162}, {}, 0, {0, 55}},
    {11, {292, 163}},
    {17, {283, 147}},
    {19, kRest, {}, 17.5},
};

inline Seen seenOf(int num) {
    for (const Seen& s : kSeen)
        if (s.num == num) return s;
    return {num};
}

// The row of attack `num` as the scene should show it: the production row's
// box, heart and length, with what the scene shows beyond it.
inline AttackRow rowOf(int num) {
    const game::WaveRow& r = game::waveRow(num);
    const Seen s = seenOf(num);
    return {num, r.env.box, s.centre, r.env.placesHeart ? r.env.heart : s.heart,
            r.env.seconds > 0 ? r.env.seconds : s.end, s.heartAfter};
}

// The rows numbered `from` to `to` that ask for a box (the quiz round, which
// sizes its own, has a suite of its own).
inline std::vector<AttackRow> rowsFrom(int from, int to) {
    std::vector<AttackRow> out;
    for (int n = from; n <= to; ++n)
        if (const game::WaveRow& r = game::waveRow(n); r.num == n && r.env.box.x > 0) out.push_back(rowOf(n));
    return out;
}

inline void checkRow(const AttackRow& r) {
    SCOPED_TRACE("attack number " + std::to_string(r.num));
    WaveScene s(-1, 11);
    s.run(0.1);
    s.shield();
    game::Attack* a = s.startWave(r.num);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->enabled);
    eng::Vec3 sc = s.box()->transform.localScale;
    EXPECT_FLOAT_EQ(sc.x, r.box.x);
    EXPECT_FLOAT_EQ(sc.y, r.box.y);
    eng::Vec3 c = s.box()->transform.position();
    EXPECT_FLOAT_EQ(c.x, r.centre.x);
    EXPECT_FLOAT_EQ(c.y, r.centre.y);
    eng::Vec3 h = s.heart()->transform.position();
    EXPECT_FLOAT_EQ(h.x - c.x, r.heart.x);
    EXPECT_FLOAT_EQ(h.y - c.y, r.heart.y);
    if (r.end == 0) {
        s.run(60);
        EXPECT_TRUE(a->enabled);
        return;
    }
    double took = s.runToEnd(a, r.end + 1);
    EXPECT_FALSE(a->enabled);
    EXPECT_NEAR(took, r.end, 1.5 / 60);
    eng::Vec3 c2 = s.box()->transform.position();
    EXPECT_FLOAT_EQ(c2.x, kRest.x);
    EXPECT_FLOAT_EQ(c2.y, kRest.y);
    eng::Vec3 h2 = s.heart()->transform.position();
    EXPECT_FLOAT_EQ(h2.x - c2.x, r.heartAfter.x);
    EXPECT_FLOAT_EQ(h2.y - c2.y, r.heartAfter.y);
    // The controller counts down to the next wave.
    EXPECT_EQ(s.ctl->TimreBeforeAttack, 6);
    EXPECT_FALSE(s.sc->IsAttack);
}

}  // namespace wave_support

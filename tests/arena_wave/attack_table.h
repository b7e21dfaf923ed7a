#pragma once
// Each wave attack's box, heart placement and end, as one table the attack
// suites check row by row through the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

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

inline constexpr AttackRow kRows0to4[] = {
    {0, {13, 53}, kRest, {0, 0}, 25},
    {1, {42, 102}, {292, 163}, {60, -60}, 30},
    {2, {38, 68}, kRest, {124 - 283, 0}, 0},
    {3, {11, 96}, {283, 132}, {0, 0}, 25, {0, 25}},
    {4, {16, 47}, kRest, {0, 0}, 30},
};

inline constexpr AttackRow kRows5to9[] = {
    {5, {15, 61}, kRest, {30, 30}, 30},
    {6, {18, 60}, kRest, {0, 0}, 20},
    {7, {34.1f, 60}, {283, 162}, {0, 0}, 30, {0, 55}},
    {8, {11, 45}, kRest, {0, 0}, 30},
    {9, {16, 47}, kRest, {0, 30}, 30},
};

inline constexpr AttackRow kRows10to19[] = {
    {10, {20, 55}, kRest, {0, 0}, 20},
    {11, {43, 128}, {292, 163}, {80, -60}, 30},
    {12, {18, 63}, kRest, {0, -50}, 40},
    {13, {14.4f, 48}, kRest, {0, 0}, 50},
    {15, {45, 75}, kRest, {0, 0}, 30},
    {16, {12, 49}, kRest, {0, 0}, 30},
    {17, {45, 75}, {283, 147}, {0, 0}, 30},
    {18, {43, 78}, kRest, {0, 0}, 30},
    {19, {14.4f, 48}, kRest, {0, 50}, 17.5},
};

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

/*
 * Steps worlds by a known number of ticks to check the scaled clock, the real clock and the
 * per-tick step, then checks ranges and repeatability of the seeded random streams. Each test
 * builds its own World or Random, so no clock or stream position carries over. Fixed seeds make a
 * failing draw fail again on the next run. The last test compares equally seeded worlds to show
 * that draws from looks() leave random() where it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/world.h"

namespace {

// ---- time -------------------------------------------------------------------

TEST(Time, ScaledTimeRealTimeAndDeltaTime) {
    eng::World w;
    EXPECT_DOUBLE_EQ(w.time(), 0);
    w.ticks(60);
    EXPECT_NEAR(w.time(), 1.0, 1e-9);
    EXPECT_NEAR(w.realTime(), 1.0, 1e-9);
    EXPECT_FLOAT_EQ(w.deltaTime(), 1.0f / 60);

    // The new scale shows in deltaTime at once, before another tick runs.
    w.setTimeScale(0);
    EXPECT_FLOAT_EQ(w.deltaTime(), 0);
    w.ticks(60);
    EXPECT_NEAR(w.time(), 1.0, 1e-9) << "time scale 0 freezes time";
    EXPECT_NEAR(w.realTime(), 2.0, 1e-9) << "real time moves 1/60 per tick";
    EXPECT_EQ(w.tickCount(), 120u);

    w.setTimeScale(0.5f);
    EXPECT_FLOAT_EQ(w.deltaTime(), 1.0f / 120);
    w.ticks(60);
    EXPECT_NEAR(w.time(), 1.5, 1e-9);
    EXPECT_NEAR(w.realTime(), 3.0, 1e-9);

    // A tiny scale must still add up: 60 ticks at 0.00002 give 0.00002 s, far above the 1e-9
    // tolerance, so a clock that dropped such small steps would fail.
    w.setTimeScale(0.00002f);
    w.ticks(60);
    EXPECT_NEAR(w.time(), 1.5 + 0.00002, 1e-9);
}

TEST(Time, NegativeScaleIsClampedToZero) {
    eng::World w;
    w.setTimeScale(-1);
    EXPECT_FLOAT_EQ(w.timeScale(), 0);
    w.tick();
    EXPECT_DOUBLE_EQ(w.time(), 0);
}

TEST(Time, DeltaTimeSeenByAnUpdateIsThatTicksStep) {
    struct Mover : eng::ComponentT<Mover> {
        // The factor 60 makes one tick at scale 1 move one unit: 30 ticks reach 30, and 30 more at
        // half scale add 15, giving 45.
        void Update() override { transform().localPosition.x += 60 * eng::world().deltaTime(); }
    };
    eng::World w;
    auto& o = w.create("m");
    o.add<Mover>();
    w.ticks(30);
    EXPECT_NEAR(o.transform.localPosition.x, 30, 1e-3);
    w.setTimeScale(0.5f);
    w.ticks(30);
    EXPECT_NEAR(o.transform.localPosition.x, 45, 1e-3);
}

// ---- random -----------------------------------------------------------------

struct IntRange {
    int lo, hi;
};

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, IncludesBothEndsAndNothingOutside) {
    auto [lo, hi] = GetParam();
    eng::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 4000; ++i) {
        int v = r.range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        seen.insert(v);
    }
    EXPECT_EQ(*seen.begin(), lo);
    EXPECT_EQ(*seen.rbegin(), hi);
    // Full coverage is asked of narrow ranges, where it is practically certain: 0 to 39 has 40
    // values, so 4000 draws give about 100 of each.
    if (hi - lo < 50) {
        EXPECT_EQ(int(seen.size()), hi - lo + 1) << "every value turns up";
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, RandomIntRange,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{-3, 3}, IntRange{1, 6},
                                           IntRange{5, 5}, IntRange{-10, -8}, IntRange{0, 39}));

TEST(Random, FloatRangeStaysWithinAndSpreads) {
    eng::Random r(11);
    for (auto [lo, hi] : std::vector<std::pair<float, float>>{{0, 1}, {-2, 2}, {100, 100.5f}, {-30, -10}}) {
        float mn = hi, mx = lo;
        for (int i = 0; i < 4000; ++i) {
            float v = r.range(lo, hi);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        // The extremes must come within 1% of the ends: for -2 to 2, below -1.96 and above 1.96.
        EXPECT_LT(mn, lo + (hi - lo) * 0.01f);
        EXPECT_GT(mx, hi - (hi - lo) * 0.01f);
    }
    EXPECT_FLOAT_EQ(r.range(3.0f, 3.0f), 3.0f);
}

std::vector<int> draws(eng::Random& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(r.range(0, 1000000));
    return out;
}

TEST(Random, SameSeedSameSequence) {
    eng::Random a(42), b(42), c(43);
    auto sa = draws(a, 50);
    EXPECT_EQ(sa, draws(b, 50));
    EXPECT_NE(sa, draws(c, 50));
    a.reseed(42);
    EXPECT_EQ(draws(a, 50), sa);
}

TEST(Random, WorldSeedDrivesPlayAndLooksSeparately) {
    std::vector<int> plain, interleaved, looks;
    {
        eng::World w(99);
        plain = draws(w.random(), 100);
    }
    {
        eng::World w(99);
        for (int i = 0; i < 100; ++i) {
            interleaved.push_back(w.random().range(0, 1000000));
            w.looks().range(0, 10);
            w.looks().range(-1.0f, 1.0f);
        }
        looks = draws(w.looks(), 100);
    }
    EXPECT_EQ(plain, interleaved) << "drawing looks must not change play";
    EXPECT_NE(plain, looks);
    {
        eng::World w(99);
        // Moves the stream off its start, so the match below shows that reseed rewinds it.
        draws(w.random(), 10);
        w.reseed(99);
        EXPECT_EQ(draws(w.random(), 100), plain);
    }
}

}  // namespace

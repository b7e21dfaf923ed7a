/*
 * Checks a clip store that can put off making samples. A clip is registered with its rate and
 * sample count, so its length is known at once, and a maker function supplies the samples on first
 * use or from a background worker. Counting the maker's calls shows that no clip is made twice.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/assets.h"

namespace {

// At a rate of 1000, n samples last n milliseconds, so 250 samples read as 0.25 s.
eng::Clip ramp(const std::string& name, size_t n) {
    eng::Clip c;
    c.name = name;
    c.rate = 1000;
    for (size_t i = 0; i < n; ++i) c.samples.push_back(int16_t(i));
    return c;
}

// Each test has its own store, so no other test's background worker is about.
TEST(Assets, ClipMadeOnFirstUseOnlyAndItsLengthKnownBefore) {
    eng::Assets a;
    std::atomic<int> made = 0;
    eng::ClipId id = a.addClip("assets_test_lazy", 1000, 250, [&] {
        ++made;
        return ramp("ignored", 250);
    });
    EXPECT_TRUE(a.hasClip(id));
    EXPECT_DOUBLE_EQ(a.clipLength(id), 0.25);
    EXPECT_EQ(a.findClip("assets_test_lazy"), id);
    EXPECT_EQ(made, 0) << "asking for the length or the name makes nothing";
    const eng::Clip* c = a.clip(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(made, 1);
    // The registered name wins over the one the maker put in its clip.
    EXPECT_EQ(c->name, "assets_test_lazy");
    EXPECT_EQ(c->samples.size(), 250u);
    EXPECT_DOUBLE_EQ(c->length(), 0.25);
    EXPECT_EQ(a.clip(id), c);
    EXPECT_EQ(made, 1);
}

TEST(Assets, ReplacingAClipKeepsTheOldSamplesForWhoeverHoldsThem) {
    eng::Assets a;
    eng::ClipId id = a.addClip(ramp("assets_test_replaced", 10));
    // This pointer is read again after the replacement, so the store must neither free nor
    // overwrite the old clip.
    const eng::Clip* old = a.clip(id);
    EXPECT_EQ(a.addClip(ramp("assets_test_replaced", 20)), id);
    EXPECT_EQ(old->samples.size(), 10u);
    EXPECT_EQ(a.clip(id)->samples.size(), 20u);
    EXPECT_DOUBLE_EQ(a.clipLength(id), 0.02);
}

TEST(Assets, UnknownClipIdsReadAsMissing) {
    eng::Assets a;
    for (eng::ClipId id : {-1, 1 << 20}) {
        EXPECT_FALSE(a.hasClip(id));
        EXPECT_EQ(a.clip(id), nullptr);
        EXPECT_EQ(a.clipLength(id), 0);
    }
}

TEST(Assets, BackgroundMakerMakesClipsAddedBeforeAndAfterItStarts) {
    eng::Assets a;
    // Atomic because the worker may raise it while this thread polls it.
    std::atomic<int> made = 0;
    auto maker = [&] {
        ++made;
        return ramp("x", 5);
    };
    a.addClip("assets_test_bg_before", 1000, 5, maker);
    a.makeClipsInBackground();
    a.addClip("assets_test_bg_after", 1000, 5, maker);
    // Waiting for the worker is not timing anything: it only has to get there.
    for (int i = 0; i < 2000 && made < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(made, 2);
    // The count rises at the start of the maker, so the worker may still be finishing this clip
    // when it is asked for here. The count must stay at 2 all the same.
    EXPECT_EQ(a.clip(a.findClip("assets_test_bg_after"))->samples.size(), 5u);
    EXPECT_EQ(made, 2);
}

}  // namespace

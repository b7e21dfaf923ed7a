// The input hook: it sees each tick's input first and may replace it, and
// while it is set the extra ticks run through it with no live input.
#include <gtest/gtest.h>

#include <vector>

#include "engine/world.h"

namespace {

TEST(InputHook, ReplacesTheTicksInputAndRunsTheExtraTicksThroughIt) {
    eng::World w;
    std::vector<size_t> seen;  // how many live events the hook got, per tick
    w.inputHook = [&](eng::InputFrame& f) {
        seen.push_back(f.events.size());
        f.events = {{eng::InputEvent::KeyDown, 0, 0, eng::Key::Z}};
    };
    eng::InputFrame live;
    live.events.push_back({eng::InputEvent::KeyDown, 0, 0, eng::Key::X});
    w.tick(live);
    EXPECT_TRUE(w.input().keyHeld(eng::Key::Z));
    EXPECT_FALSE(w.input().keyHeld(eng::Key::X)) << "the live key never arrived";
    EXPECT_EQ(w.tickCount(), 1u);

    struct Case {
        int extra;
        uint64_t ticks;  // after one more outer tick
    };
    uint64_t before = w.tickCount();
    for (Case c : {Case{0, 1}, Case{3, 4}, Case{16, 17}}) {
        w.extraTicks = c.extra;
        seen.clear();
        w.tick(live);
        EXPECT_EQ(w.tickCount() - before, c.ticks) << c.extra;
        ASSERT_EQ(seen.size(), c.ticks);
        EXPECT_EQ(seen.front(), 1u) << "the live input goes to the first";
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], 0u) << "and to no extra tick";
        before = w.tickCount();
    }

    // The hook may stop the extra ticks; without a hook there are none.
    w.extraTicks = 10;
    int calls = 0;
    w.inputHook = [&](eng::InputFrame&) {
        if (++calls == 3) w.extraTicks = 0;
    };
    w.tick();
    EXPECT_EQ(calls, 3);
    w.inputHook = nullptr;
    before = w.tickCount();
    w.tick(live);
    EXPECT_EQ(w.tickCount() - before, 1u);
    EXPECT_TRUE(w.input().keyHeld(eng::Key::X));
}

}  // namespace

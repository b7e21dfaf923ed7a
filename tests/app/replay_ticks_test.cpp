// A replay's tick lines: each tick once, in increasing order, from tick 1 on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/replay.h"

namespace {

const std::string kHeader = "{\"format\":\"heartbox-replay\",\"version\":1,\"seed\":1,\"scene\":\"Probe\"}\n";

// Builds the line as raw text, so a test can write ticks that a recorder would not. The default
// event is a tap without a position.
std::string tick(int t, const char* events = "[[\"tap\"]]") {
    return "{\"tick\":" + std::to_string(t) + ",\"events\":" + events + "}\n";
}

TEST(ReplayTicks, ARepeatedZeroOrFallingTickIsRefusedNamingTheLine) {
    struct Case {
        std::string body, message;
    } cases[] = {
        {tick(3) + tick(3, "[[\"key\",\"z\"]]"), "r.hbr:3: tick 3 has a line already; ticks must increase"},
        {tick(0), "r.hbr:2: tick 0 is never played (the first tick is 1)"},
        {tick(1) + tick(0), "r.hbr:3: tick 0 is never played (the first tick is 1)"},
        {tick(5) + tick(9) + tick(7), "r.hbr:4: tick 7 comes after tick 9; ticks must increase"},
    };
    for (const Case& c : cases) {
        std::istringstream in(kHeader + c.body);
        app::Replay r;
        std::string err;
        EXPECT_FALSE(app::parseReplay(in, "r.hbr", r, err)) << c.message;
        EXPECT_EQ(err, c.message);
    }
}

// Tick 40 has an empty event list and still counts as a frame, hence three frames. The end line
// may lie past the last tick line: 50 is kept in endTick.
TEST(ReplayTicks, IncreasingTicksKeepEveryLinesInput) {
    std::istringstream in(kHeader + tick(1) + tick(2, "[[\"key\",\"z\"]]") + tick(40, "[]") + "{\"end\":50}\n");
    app::Replay r;
    std::string err;
    ASSERT_TRUE(app::parseReplay(in, "r.hbr", r, err)) << err;
    ASSERT_EQ(r.frames.size(), 3u);
    // at() gives a pointer, so a missing frame has to stop the test before the next line
    // dereferences it.
    ASSERT_NE(r.at(1), nullptr);
    EXPECT_EQ(r.at(1)->at(0).type, eng::InputEvent::TapNoPos);
    ASSERT_NE(r.at(2), nullptr);
    EXPECT_EQ(r.at(2)->at(0).key, eng::Key::Z);
    EXPECT_TRUE(r.at(40)->empty());
    EXPECT_EQ(r.endTick, 50u);
}

}  // namespace

/*
 * Passes argument lists straight to app::parseOptions and checks the options, exit code and
 * message that come back, without starting the program. Good lines must give code 0, and bad ones
 * code 2 with a message naming the argument at fault. Durations may be given in seconds or in
 * ticks, and they meet in stopTick and shotTick at 60 ticks a second. The help text and the manual
 * page are searched side by side, and the names found there are fed back to the parser. The last
 * test checks the form of the build id. No state passes from one test to another.
 */
#include <gtest/gtest.h>
#include <string>

#include "app/build_id.h"
#include "app/options.h"

namespace {

using app::parseOptions;

TEST(AppOptions, GoodCommandLines) {
    {
        auto r = parseOptions(std::vector<std::string>{});
        ASSERT_EQ(r.exitCode, 0);
        // Options that were not given stay unset instead of taking a default number, so the caller
        // can tell "no seed" from seed 0 and "no limit" from a limit of 0 ticks.
        EXPECT_FALSE(r.options.headless);
        EXPECT_FALSE(r.options.seed);
        EXPECT_FALSE(r.options.stopTick());
    }
    {
        // The seed is the largest 64-bit unsigned value, which a signed or floating-point parse
        // would spoil. The 2.5 seconds become 150 ticks, and --at 1 becomes tick 60.
        auto r = parseOptions({"--headless", "--scene", "Sandbox", "--seed", "18446744073709551615", "--data-dir",
                               "/tmp/x", "--seconds", "2.5", "--script", "s.txt", "--dump", "--screenshot",
                               "a.png", "--at", "1", "--record", "r.txt", "--debug", "--font", "f.ttf", "--ads",
                               "none", "--scale", "3", "--fullscreen", "--renderer", "software"});
        ASSERT_EQ(r.exitCode, 0) << r.message;
        const app::Options& o = r.options;
        EXPECT_TRUE(o.headless);
        EXPECT_EQ(*o.scene, "Sandbox");
        EXPECT_EQ(*o.seed, 18446744073709551615ull);
        EXPECT_EQ(o.dataDir, "/tmp/x");
        EXPECT_EQ(*o.stopTick(), 150u);
        EXPECT_EQ(o.script, "s.txt");
        EXPECT_TRUE(o.dump);
        EXPECT_EQ(o.screenshot, "a.png");
        EXPECT_EQ(*o.shotTick(), 60u);
        EXPECT_EQ(o.record, "r.txt");
        EXPECT_TRUE(o.debug);
        EXPECT_EQ(o.font, "f.ttf");
        EXPECT_EQ(o.ads, "none");
        EXPECT_EQ(*o.scale, 3);
        EXPECT_TRUE(o.fullscreen);
        EXPECT_EQ(o.renderer, "software");
    }
    // Both ends of the allowed range are included; 0 and 17, just outside it, are among the bad
    // lines below.
    for (const char* edge : {"1", "16"}) {
        auto r = parseOptions({"--scale", edge});
        ASSERT_EQ(r.exitCode, 0) << edge << ": " << r.message;
        EXPECT_EQ(*r.options.scale, std::stoi(edge));
    }
    {
        // Both limits: whichever ends first.
        auto r = parseOptions({"--seconds", "10", "--frames", "30"});
        ASSERT_EQ(r.exitCode, 0);
        // 10 seconds are 600 ticks, so the 30 frames end first. The next line swaps the roles: 0.5
        // seconds are 30 ticks against 600 frames. It also uses the --name=value form.
        EXPECT_EQ(*r.options.stopTick(), 30u);
        r = parseOptions({"--frames=600", "--seconds=0.5", "--scene=3"});
        ASSERT_EQ(r.exitCode, 0) << r.message;
        EXPECT_EQ(*r.options.stopTick(), 30u);
        // A scene given by number is kept as text here; the parser does not turn it into an index.
        EXPECT_EQ(*r.options.scene, "3");
    }
    {
        // --help does not cut parsing short: the replay named before it is still filled in.
        auto r = parseOptions({"--replay", "r.txt", "--help"});
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.options.help);
        EXPECT_EQ(r.options.replay, "r.txt");
    }
}

TEST(AppOptions, LimitsThemselvesAreAccepted) {
    auto r = parseOptions({"--seconds", "1000000"});
    ASSERT_EQ(r.exitCode, 0) << r.message;
    // 1000000 seconds times 60 is 60000000 ticks, so both ways of writing the limit land on the
    // same kMaxTicks. One step more is refused in the bad lines below.
    EXPECT_EQ(*r.options.stopTick(), app::kMaxTicks);
    r = parseOptions({"--frames", "60000000"});
    ASSERT_EQ(r.exitCode, 0) << r.message;
    EXPECT_EQ(*r.options.stopTick(), app::kMaxTicks);
}

TEST(AppOptions, EchoedInputIsCut) {
    // 1 << 20 is 1048576 characters. The message quotes the start of the argument and then its
    // size; only "1048" is matched because the added dashes or the x change the last digits.
    const std::string huge(1 << 20, 'q');
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--" + huge}, {huge}, {"--seed", huge}, {"--ads", huge}, {"--seconds", huge + "x"}}) {
        auto r = parseOptions(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_LT(r.message.size(), 200u) << r.message.substr(0, 100);
        EXPECT_NE(r.message.find("... (1048"), std::string::npos) << r.message.substr(0, 100);
    }
    // A cut never splits a character.
    std::string cyr;
    // The letter takes two bytes in UTF-8. With the single "a" in front, letters begin at odd
    // offsets, so a cut at an even byte would fall inside one.
    for (int i = 0; i < 100; ++i) cyr += "ж";
    std::string shown = app::excerpt("a" + cyr);
    // The excerpt keeps 59 bytes: the "a" and 29 whole letters. A sixtieth byte would be the first
    // half of the next letter.
    EXPECT_EQ(shown.substr(0, 1 + 58), "a" + cyr.substr(0, 58));
    EXPECT_EQ(shown.substr(59, 4), "... ");
    EXPECT_EQ(app::excerpt("short"), "short");
}

TEST(AppOptions, SecondsRoundToTicks) {
    EXPECT_EQ(app::ticksFor(0), 0u);
    // 0.49 of a tick rounds down to none, so a very short duration can come out as 0 ticks.
    EXPECT_EQ(app::ticksFor(1.0 / 60 * 0.49), 0u);
    EXPECT_EQ(app::ticksFor(0.025), 2u);  // 1.5 ticks rounds up
    EXPECT_EQ(app::ticksFor(3), 180u);
}

// `message` is a part to look for in the parser's text, not the whole of it, so a case can leave
// out the wording around it.
struct BadCase {
    std::vector<std::string> args;
    std::string message;
};

TEST(AppOptions, BadCommandLinesExitTwoNamingTheProblem) {
    // A word starting with two dashes is not taken as a value, so --scene before --headless lacks
    // one, while -1 is taken and then refused. For --at, 3 seconds are tick 180, past the stop at
    // 120 frames, although the 10 seconds alone would allow it. Too many digits give the limit
    // message for --frames but "not a whole number" for --seed, which has no stated limit.
    const BadCase cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--scene", "--headless"}, "--scene needs a value"},
        {{"--seed="}, "--seed needs a value"},
        {{"--seed", "abc"}, "--seed: 'abc' is not a whole number"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
        {{"--seed", "99999999999999999999999"}, "not a whole number"},
        {{"--frames", "1.5"}, "--frames: '1.5' is not a whole number"},
        {{"--seconds", "nan"}, "--seconds: 'nan' is not a number of seconds"},
        {{"--seconds", "1e3"}, "not a number of seconds"},
        {{"--seconds", "-2"}, "not a number of seconds"},
        {{"--at", "x", "--screenshot", "a.png"}, "--at: 'x' is not a number of seconds"},
        {{"--at", "2"}, "--at needs --screenshot"},
        {{"--screenshot", "a.bmp"}, "must be a .png file"},
        {{"--ads", "banner"}, "--ads: 'banner' is not one of none, intermission"},
        {{"--scale", "0"}, "--scale: '0' is not a whole number from 1 to 16"},
        {{"--scale", "17"}, "--scale: '17' is not a whole number from 1 to 16"},
        {{"--renderer", "vulkan"}, "--renderer: 'vulkan' is not one of auto, gl, software"},
        {{"--renderer", "GL"}, "--renderer: 'GL' is not one of auto, gl, software"},
        {{"--headless=1"}, "--headless takes no value"},
        {{"--replay", "r", "--script", "s"}, "--replay and --script cannot be used together"},
        {{"--screenshot", "a.png", "--at", "3", "--seconds", "10", "--frames", "120"}, "--at is later"},
        // Durations past the stated limit, however they are written.
        {{"--seconds", "10000000000000000000000000000000"}, "is over the limit of 1000000 seconds"},
        {{"--seconds", "1e31"}, "--seconds: '1e31' is not a number of seconds"},
        {{"--seconds", "1000000.5"}, "--seconds: '1000000.5' is over the limit of 1000000 seconds"},
        {{"--frames", "60000001"}, "--frames: '60000001' is over the limit of 60000000 ticks"},
        {{"--frames", "99999999999999999999999"}, "is over the limit of 60000000 ticks"},
        {{"--screenshot", "a.png", "--at", "2000000"}, "--at: '2000000' is over the limit"},
        // A replay brings its own seed and scene.
        {{"--replay", "r", "--seed", "3"}, "--replay and --seed cannot be used together"},
        {{"--scene", "0", "--replay", "r"}, "--replay and --scene cannot be used together"},
    };
    // The first argument labels a failure, so a case needs at least one argument.
    for (const BadCase& c : cases) {
        auto r = parseOptions(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.message.find(c.message), std::string::npos) << "got: " << r.message;
    }
}

// The help and the manual page come from one table: every option is in both, in the same order.
TEST(AppOptions, HelpAndManualPageListEveryOption) {
    const std::string help = app::usage();
    const std::string man = app::manPage("9.9");
    EXPECT_EQ(man.rfind(".TH HEARTBOX 6 ", 0), 0u);
    EXPECT_NE(man.find("heartbox 9.9"), std::string::npos);
    // These carry the last match from one name to the next. Each search starts there, so a name
    // printed ahead of the one before it in this list is not found, and the order is checked along
    // with the presence.
    size_t inHelp = 0, inMan = 0;
    for (std::string name : {"--headless", "--scene", "--seed", "--data-dir", "--seconds", "--frames", "--script",
                             "--dump", "--screenshot", "--at", "--record", "--replay", "--debug", "--font", "--ads",
                             "--scale", "--fullscreen", "--version", "--help"}) {
        const std::string shown = name == "--help" ? "-h, --help" : name;
        inHelp = help.find("  " + shown, inHelp);
        EXPECT_NE(inHelp, std::string::npos) << name;
        std::string roffName;
        // The manual page is roff, where a plain hyphen may be set as a different character, so
        // --at is looked for as \-\-at.
        for (char c : name) roffName += c == '-' ? std::string("\\-") : std::string(1, c);
        inMan = man.find(roffName, inMan);
        EXPECT_NE(inMan, std::string::npos) << name;
        // Every option parses, alone or with a value.
        const bool takesValue = help.find("  " + name + " ") != std::string::npos &&
                                help[help.find("  " + name + " ") + name.size() + 3] != ' ';
        // takesValue is read off the help line: two spaces, the name, a space, then either a
        // value's name or more padding. The + 3 counts those three spaces, so the character tested
        // is the first one after the gap.
        std::vector<std::string> args{name};
        // The text 1 is accepted by the other options that take a value, be it a number, a file or
        // a scene. Only these two restrict what the value may be.
        if (takesValue) args.push_back(name == "--screenshot" ? "a.png" : name == "--ads" ? "none" : "1");
        // --at is refused on its own, so it gets the screenshot it depends on.
        if (name == "--at") args.insert(args.end(), {"--screenshot", "a.png"});
        EXPECT_EQ(parseOptions(args).exitCode, 0) << name;
    }
    EXPECT_NE(help.find("  -h, --help"), std::string::npos);
    EXPECT_TRUE(parseOptions({"-h"}).options.help);
    EXPECT_TRUE(parseOptions({"--version"}).options.version);
    EXPECT_EQ(parseOptions({"-v"}).message, "unknown option -v");
    // A lone dash is treated as a stray argument, not as an option with an empty name.
    EXPECT_EQ(parseOptions({"-"}).message, "unexpected argument '-'");
}

}  // namespace

namespace {

// The id names what changes play (the commit and the assets), not when it was compiled.
TEST(AppBuildId, NamesTheCommitAndTheAssets) {
    const std::string id = app::buildId();
    EXPECT_TRUE(id.rfind("git-", 0) == 0 || id.rfind("nogit-", 0) == 0) << id;
    const size_t at = id.find("-assets-");
    ASSERT_NE(at, std::string::npos) << id;
    // The 8 is the length of "-assets-", so `hash` is what follows it to the end of the id: 12
    // lower-case hex digits with nothing after them.
    const std::string hash = id.substr(at + 8);
    EXPECT_EQ(hash.size(), 12u) << id;
    EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(id.find(':'), std::string::npos) << "looks like a compile time: " << id;
}

}  // namespace

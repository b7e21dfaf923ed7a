/*
 * Feeds script text to app::parseScript and checks the commands it yields or the error it reports;
 * two tests go through app::loadScript instead, to see how a path that cannot be read is named. No
 * scene or world is started, so what is checked here is the text form: words, numbers, limits and
 * line counts. Success fills a Script with commands in file order, and failure leaves a message
 * that begins with the file name and, for parse errors, the line.
 */
#include <gtest/gtest.h>

#include "app/options.h"
#include "app/script.h"

namespace {

using app::ScriptCommand;

TEST(AppScript, ParsesEveryCommand) {
    // The text mixes comments, a blank line and an indented command, so the expected line numbers
    // show that skipped lines still count. The two string prefs differ on the # sign: after spaces
    // it starts a comment, inside a word it belongs to the value.
    const std::string text =
        "# opening\n"
        "pref int Was 1\n"
        "pref str Rec 00:00  # best time\n"
        "pref str font /fonts/My Font#2.ttf\n"
        "\n"
        "   wait 1.5\n"
        "frames 7\n"
        "tap\n"
        "tap 10 -20.5\n"
        "down 1 2\n"
        "up 3 4\n"
        "move 5 6\n"
        "click Food 0\n"
        "key Enter\n"
        "key w\n"
        "stick -0.5 1\n"
        "dump\n"
        "wait 0.008\n";
    app::Script s;
    std::string err;
    ASSERT_TRUE(app::parseScript(text, "s.txt", s, err)) << err;
    // The commands are stopped on if the count is off, because the checks below index up to 15.
    ASSERT_EQ(s.commands.size(), 16u);
    const auto& c = s.commands;
    EXPECT_EQ(c[0].kind, ScriptCommand::PrefInt);
    EXPECT_EQ(c[0].name, "Was");
    EXPECT_EQ(c[0].value, 1);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, ScriptCommand::PrefStr);
    EXPECT_EQ(c[1].text, "00:00");
    EXPECT_EQ(c[2].text, "/fonts/My Font#2.ttf");
    EXPECT_EQ(c[3].kind, ScriptCommand::Wait);
    // 1.5 seconds at 60 ticks a second make 90 ticks.
    EXPECT_EQ(c[3].ticks, 90u);
    EXPECT_EQ(c[3].line, 6);
    EXPECT_EQ(c[4].kind, ScriptCommand::Frames);
    EXPECT_EQ(c[4].ticks, 7u);
    EXPECT_EQ(c[5].kind, ScriptCommand::Tap);
    EXPECT_EQ(c[6].kind, ScriptCommand::TapAt);
    EXPECT_FLOAT_EQ(c[6].y, -20.5f);
    EXPECT_EQ(c[7].kind, ScriptCommand::Down);
    EXPECT_EQ(c[8].kind, ScriptCommand::Up);
    EXPECT_FLOAT_EQ(c[8].x, 3);
    EXPECT_EQ(c[9].kind, ScriptCommand::Move);
    EXPECT_EQ(c[10].kind, ScriptCommand::Click);
    // The name runs to the end of the line, so a space inside it is kept.
    EXPECT_EQ(c[10].name, "Food 0");
    // The script says Enter with a capital, so the key name is matched without regard to case
    // here.
    EXPECT_EQ(c[11].key, eng::Key::Enter);
    EXPECT_EQ(c[12].key, eng::Key::W);
    EXPECT_EQ(c[13].kind, ScriptCommand::Stick);
    EXPECT_FLOAT_EQ(c[13].x, -0.5f);
    EXPECT_EQ(c[14].kind, ScriptCommand::Dump);
    // 0.008 times 60 is 0.48, which becomes 0 ticks.
    EXPECT_EQ(c[15].ticks, 0u);  // half a tick rounds down
}

TEST(AppScript, EveryKeyNameOfTheInterface) {
    // Each name goes through the parser and back through eng::keyName, so the two tables have to
    // agree. A key added to one side alone would not be noticed until its name is listed here.
    for (const char* k : {"z", "x", "enter", "escape", "space", "left", "right", "up", "down", "f11", "w", "a", "s",
                          "d"}) {
        app::Script s;
        std::string err;
        EXPECT_TRUE(app::parseScript(std::string("key ") + k + "\n", "k", s, err)) << err;
        EXPECT_STREQ(eng::keyName(s.commands.at(0).key), k);
    }
}

struct BadScript {
    std::string text;
    std::string error;
};

// The expected text is compared with the start of the message, so some rows stop before its end.
// Rows whose fault is on a later line, some after blank or comment lines, check the counting.
TEST(AppScript, ErrorsNameFileAndLine) {
    // A wait of 0 ticks still closes the part where prefs are allowed. A number with an exponent
    // such as 1e39 is reported as not a number, while a long run of plain digits is read as a
    // number and reported as out of range. 60000001 is one tick over the limit.
    const BadScript cases[] = {
        {"wait 1\njump\n", "t.txt:2: unknown command 'jump'"},
        {"wait\n", "t.txt:1: wait takes one argument (seconds)"},
        {"\n\nwait 1 2\n", "t.txt:3: wait takes one argument"},
        {"wait soon\n", "t.txt:1: 'soon' is not a number of seconds"},
        {"wait -1\n", "t.txt:1: '-1' is not a number of seconds"},
        {"frames 2.5\n", "t.txt:1: '2.5' is not a whole number"},
        {"tap 1\n", "t.txt:1: tap takes no argument or X Y"},
        {"tap 1 y\n", "t.txt:1: 'y' is not a number"},
        {"down 1\n", "t.txt:1: down takes two arguments (X Y)"},
        {"move a 1\n", "t.txt:1: 'a' is not a number"},
        {"stick 0\n", "t.txt:1: stick takes two arguments"},
        {"click\n", "t.txt:1: click takes an object name"},
        {"key\n", "t.txt:1: key takes one argument"},
        {"# c\nkey pgdn\n", "t.txt:2: unknown key 'pgdn'"},
        {"dump now\n", "t.txt:1: dump takes no argument"},
        {"pref int Was\n", "t.txt:1: pref takes a type (int or str), a key and a value"},
        {"pref int Was one\n", "t.txt:1: 'one' is not a whole number"},
        {"pref int Was 1 2\n", "t.txt:1: pref int takes a key and one whole number"},
        {"pref bool Was 1\n", "t.txt:1: pref type 'bool' is not int or str"},
        {"pref int Was 1\nwait 0\npref int Df 2\n", "t.txt:3: pref must come before the first wait or frames"},
        {"frames 1\npref str Rec x\n", "t.txt:2: pref must come before the first wait"},
        // Limits: a wait past them would never end, a coordinate past a float's range turns into NaN.
        {"wait 1000000.1\n", "t.txt:1: '1000000.1' is over the limit of 1000000 seconds"},
        {"wait 10000000000000000000000000000000\n", "t.txt:1: '10000000000000000000000000000000' is over the limit"},
        {"frames 60000001\n", "t.txt:1: '60000001' is over the limit of 60000000 ticks"},
        {"stick 1e39 0\n", "t.txt:1: '1e39' is not a number"},
        {"stick 1000000000000000000000000000000000000000 0\n", "t.txt:1: '1000000000000000000000000000000000000000' is out of range (stick takes -1 to 1)"},
        {"stick 0 -1.5\n", "t.txt:1: '-1.5' is out of range (stick takes -1 to 1)"},
        {"tap 1000001 0\n", "t.txt:1: '1000001' is out of range (tap takes -1000000 to 1000000)"},
        {"move 0 -99999999999999999999999999999999999999999999\n", "t.txt:1: '-99999999999999999999999999999999999999999999' is out of range"},
        {"pref int Rec 4294967298\n", "t.txt:1: '4294967298' is not a whole number from -2147483648 to 2147483647"},
    };
    for (const BadScript& c : cases) {
        app::Script s;
        std::string err;
        EXPECT_FALSE(app::parseScript(c.text, "t.txt", s, err)) << c.text;
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << "got: " << err;
    }
}

// The counterpart of the limit errors above: the bounds are inclusive. One million seconds times
// 60 gives 60000000 ticks, so the wait and the frames line meet the same maximum from both sides.
TEST(AppScript, LimitsThemselvesAreAccepted) {
    app::Script s;
    std::string err;
    ASSERT_TRUE(app::parseScript("wait 1000000\nframes 60000000\nstick -1 1\ntap -1000000 1000000\n", "t", s, err))
        << err;
    EXPECT_EQ(s.commands[0].ticks, app::kMaxTicks);
    EXPECT_EQ(s.commands[1].ticks, app::kMaxTicks);
    EXPECT_FLOAT_EQ(s.commands[2].x, -1);
    EXPECT_FLOAT_EQ(s.commands[3].y, 1000000);
}

TEST(AppScript, EchoesAreCut) {
    // As long as a line may be.
    const std::string huge(app::kMaxLineBytes - 10, 'w');
    // Covers an unknown command, an unknown key, a bad time and a bad coordinate, since each of
    // these messages quotes the offending word.
    for (const std::string& text : {huge + "\n", "key " + huge + "\n", "wait " + huge + "x\n", "tap 1 " + huge + "\n"}) {
        app::Script s;
        std::string err;
        EXPECT_FALSE(app::parseScript(text, "t.txt", s, err));
        EXPECT_EQ(err.rfind("t.txt:1: ", 0), 0u) << err.substr(0, 100);
        // The quoted word is tens of thousands of characters long, so this holds only if the
        // message cuts it.
        EXPECT_LT(err.size(), 200u) << err.substr(0, 100);
    }
}

TEST(AppScript, AFolderIsNotAScript) {
    app::Script s;
    std::string err;
    // The root folder exists on any POSIX system, so the test needs no setup. The message has no
    // line number because no line was read.
    EXPECT_FALSE(app::loadScript("/", s, err));
    EXPECT_EQ(err, "/: not a regular file, cannot read it as a script");
}

TEST(AppScript, MissingFileIsNamed) {
    app::Script s;
    std::string err;
    // The folder in the path is missing as well as the file, and the message still gives the full
    // path. Its wording differs from the folder case, so a user can tell a wrong path from a wrong
    // kind of file.
    EXPECT_FALSE(app::loadScript("/nonexistent/dir/s.txt", s, err));
    EXPECT_EQ(err, "/nonexistent/dir/s.txt: cannot read the script");
}

}  // namespace

// Whole runs of the timed arena through the program's own runner and script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_host.h"
#include "engine/audio.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/prefs.h"
#include "game/frontend/service_views.h"
#include "game/frontend/services.h"
#include "game/game.h"
#include "tests/support/scenario.h"

namespace {

class TimedScenario : public testing_support::ScenarioTest {
protected:
    TimedScenario() : ScenarioTest("timed") {}
    // A fresh host plays the script headless from the TimedArena scene. The script need not ask
    // for a dump: kStandStill has no dump line and the first test still gets one, taken when the
    // run ends.
    std::vector<eng::Json> run(const std::string& script, double seconds) {
        app::GameHost host;
        return runScript(host, {"--headless", "--scene", "TimedArena", "--seconds", std::to_string(seconds)}, script);
    }
};

// Taps the opening away and never touches the stick.
const char* kStandStill =
    "wait 0.5\n"
    "tap\n"
    "frames 2\n"
    "tap\n";

TEST_F(TimedScenario, StandingStillEndsInADefeatThatStoresTheRecord) {
    std::vector<eng::Json> dumps = run(kStandStill, 200);
    ASSERT_FALSE(dumps.empty());
    const eng::Json& d = dumps.back();
    EXPECT_EQ(d["scene"], "TimedArena");
    const eng::Json& ctl = d["fields"]["ArenaControl"];
    EXPECT_EQ(ctl["IsGameOver"], true);
    EXPECT_EQ(ctl["TakStop"], true);
    EXPECT_EQ(ctl["Hp"], 1);
    EXPECT_EQ(d["fields"]["ArenaS"]["AntiATK"], true);

    const std::string rec = d["prefs"]["Rec"].get<std::string>();
    // Two digits on each side and seconds no higher than 59, so a record is five characters wide
    // whatever its value. The revive test leans on that width when it compares two records as
    // text.
    EXPECT_TRUE(std::regex_match(rec, std::regex("[0-9]{2}:[0-5][0-9]"))) << rec;
    EXPECT_NE(rec, "00:00");
    EXPECT_EQ(d["texts"]["TimerCount"], rec);
    EXPECT_EQ(d["texts"]["ArenaScore"], "Рекорд: " + rec);
    int m = d["prefs"]["m"], s = d["prefs"]["s"];
    // The parts are stored beside the text and must rebuild it: m = 1 and s = 5 give "01:05", and
    // the leaderboard score for them is 65 seconds.
    EXPECT_EQ(rec, (m < 10 ? "0" : "") + std::to_string(m) + ":" + (s < 10 ? "0" : "") + std::to_string(s));
    // One run, one time: the board gets what the clock showed, and shows it as the record reads.
    EXPECT_EQ(d["scores"]["leaderboard_top_of_drelintime"], eng::Json::array({m * 60 + s}));
    EXPECT_EQ(game::boardScoreText(game::GPGSIds::leaderboard_top_of_drelintime, m * 60 + s), rec);
    EXPECT_EQ(d["texts"]["HpScore"], "хп 1/48");

    // The record is on disk for the next start.
    game::init(game::Config{(dir_ / "data").string(), "", false});
    // After init reloads the store, "?" would come back if Rec had not been written, so a match
    // means the value was read from the data folder.
    EXPECT_EQ(game::prefs().GetString("Rec", "?"), rec);
}

// The opening and the two waits take a little over 210 of the 215 seconds. The run has to be lost
// within the first 90 and again within the 120 after the revive, or the dumps catch an arena still
// in play.
TEST_F(TimedScenario, ARevivedRunLastsLongerAndEndsInASecondDefeat) {
    std::string script = std::string(kStandStill) +
                         "wait 90\n"
                         "dump\n"
                         "click Revive\n"
                         "frames 2\n"
                         "dump\n"
                         "wait 120\n"
                         "frames 2\n";
    std::vector<eng::Json> dumps = run(script, 215);
    // Two dumps are asked for by the script, after the first defeat and after the revive; the
    // third is the one at the end of the run.
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["fields"]["ArenaControl"]["IsGameOver"], true);
    const std::string firstRec = dumps[0]["prefs"]["Rec"];
    const eng::Json& revived = dumps[1]["fields"]["ArenaControl"];
    EXPECT_EQ(revived["IsUsed"], true);
    EXPECT_EQ(revived["TakStop"], false);
    EXPECT_EQ(revived["Hp"], 25);
    EXPECT_EQ(dumps[1]["fields"]["ArenaS"]["AntiATK"], false);

    const eng::Json& end = dumps[2];
    EXPECT_EQ(end["fields"]["ArenaControl"]["TakStop"], true);
    EXPECT_EQ(end["fields"]["ArenaControl"]["IsUsed"], true);
    // The first defeat leaves Hp at 1, as the standing-still test shows, but the second lets it
    // fall to zero or below.
    EXPECT_LE(end["fields"]["ArenaControl"]["Hp"].get<int>(), 0);
    EXPECT_EQ(end["scores"]["leaderboard_top_of_drelintime"].size(), 2u);
    EXPECT_GT(end["prefs"]["Rec"].get<std::string>(), firstRec);  // same width: text order is time order
    EXPECT_EQ(end["texts"]["TimerCount"], end["prefs"]["Rec"]);
    // The run's one revive is spent: the second defeat does not offer it.
    EXPECT_TRUE(dumps[0]["texts"].contains("Revive"));
    EXPECT_FALSE(end["texts"].contains("Revive"));
}

// The result points into d, so it is good only while that dump lives. With repeated names the
// first match wins, and no match gives nullptr.
const eng::Json* object(const eng::Json& d, const std::string& name) {
    for (const eng::Json& o : d["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

TEST_F(TimedScenario, APressOnPauseLeavesTheStickWhereItWas) {
    std::vector<eng::Json> d = run(std::string(kStandStill) +
                                       "wait 2\ndump\nclick Pause\nframes 2\ndump\nclick Resume\nframes 2\ndump\n"
                                       "tap 400 120\nframes 2\ndump\n",
                                   10);
    ASSERT_GE(d.size(), 4u);
    const eng::Json* before = object(d[0], "Jostik");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(d[1]["fields"]["PauseOverlay"]["Paused"], true);
    // Index 1 is taken while paused and index 2 after Resume. Both clicks are presses on the
    // screen, and neither may drag the stick along.
    for (size_t i : {size_t(1), size_t(2)}) {
        const eng::Json* now = object(d[i], "Jostik");
        ASSERT_NE(now, nullptr) << i;
        EXPECT_EQ((*now)["x"], (*before)["x"]) << i;
        EXPECT_EQ((*now)["y"], (*before)["y"]) << i;
    }
    EXPECT_EQ(d[2]["fields"]["PauseOverlay"]["Paused"], false);
    // A press on the open screen still brings the stick under the thumb.
    const eng::Json* moved = object(d[3], "Jostik");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ((*moved)["x"], 400.0);
    EXPECT_EQ((*moved)["y"], 120.0);
}

#ifdef HB_BINARY
TEST_F(TimedScenario, TheProgramItselfEndsTheRunWithARecord) {
    std::string script = (dir_ / "still.txt").string();
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // the program opens it.
    std::ofstream(script) << kStandStill;
    std::string cmd = std::string("'") + HB_BINARY + "' --headless --scene TimedArena --script '" + script +
                      "' --seconds 200 --dump --data-dir '" + (dir_ / "bin").string() + "' 2>/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The pipe is read to its end before it is closed, and a non-zero exit stops the test here,
    // before anything is parsed.
    ASSERT_EQ(::pclose(p), 0);
    std::istringstream lines(out);
    std::string line, lastLine;
    // The dump is taken from the last line that holds text, so earlier output and a trailing blank
    // line do no harm.
    while (std::getline(lines, line))
        if (!line.empty()) lastLine = line;
    eng::Json d = eng::Json::parse(lastLine);
    EXPECT_EQ(d["fields"]["ArenaControl"]["IsGameOver"], true);
    EXPECT_TRUE(d["prefs"].contains("Rec"));
    EXPECT_EQ(d["texts"]["TimerCount"], d["prefs"]["Rec"]);
}
#endif

}  // namespace

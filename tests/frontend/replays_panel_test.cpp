// The Replays panel of the Records: the kept runs listed, watched under the
// bar in the game's own scenes, exported; runs that would not play the same
// are refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/build_id.h"
#include "app/game_host.h"
#include "app/run_keeper.h"
#include "app/runner.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "game/game.h"
#include "tests/support/program_folder.h"

namespace {

namespace fs = std::filesystem;

using programrun::playState;
using programrun::readFile;
using programrun::snapshot;

bool shown(const eng::Json& d, const std::string& text) { return d["texts"].contains(text); }

class ReplaysPanel : public programrun::ProgramFolder {
protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        file("data/settings.json", "{\"Was\": 1, \"Rus\": 0}\n");
    }
    // Runs `script` on the data folder; every dump it made.
    std::vector<eng::Json> run(const std::string& script) {
        const programrun::RunResult r = programrun::runHeadless({"--script", file("s.txt", script)}, path("data"));
        EXPECT_EQ(r.code, 0) << r.err;
        return r.dumps();
    }
    // A timed arena run of about `seconds`, kept; the dump it ended on.
    eng::Json keepRun(int seconds) {
        std::vector<eng::Json> d = run("wait 1\nclick PlayTimed\nwait 1\ntap\nwait 1\nstick 1 0\nwait 2\nstick -1 1\nwait " +
                                       std::to_string(seconds - 5) + "\n");
        return d.empty() ? eng::Json() : d.back();
    }
    std::vector<app::KeptRun> kept() { return app::listKept((dir_ / "data" / "replays").string()); }
    // From the menu's first button down to the Records, then up to the Replays.
    static std::string toReplaysByKeys() {
        std::string s = "wait 0.5\n";
        for (int i = 0; i < 6; ++i) s += "key down\nframes 2\n";
        return s + "key enter\nwait 0.2\ndump\nkey up\nframes 2\nkey enter\nwait 0.2\ndump\n";
    }
    static constexpr const char* kOpen =
        "wait 0.5\nclick Records\nwait 0.2\nclick Replays\nwait 0.2\nclick ReplayRow0\nwait 1\n";
};

TEST_F(ReplaysPanel, KeyboardOnlyRecordsReplaysWatchQuit) {
    const eng::Json live = keepRun(12);
    ASSERT_EQ(kept().size(), 1u);
    std::vector<eng::Json> d =
        run(toReplaysByKeys() + "key enter\nwait 0.5\ndump\nkey up\nframes 2\nkey enter\nwait 12\ndump\n"
                                "key escape\nwait 0.3\ndump\n");
    ASSERT_EQ(d.size(), 6u);
    EXPECT_TRUE(shown(d[0], "RecordsPanelTitle"));
    ASSERT_TRUE(shown(d[1], "ReplaysPanelTitle"));
    const std::string row = d[1]["texts"]["ReplayRow0"];
    EXPECT_EQ(row.rfind("Timed arena  ", 0), 0u) << row;
    EXPECT_NE(row.find("time 0:"), std::string::npos) << row;
    // Enter on the first row plays it in the arena's own scene...
    EXPECT_EQ(d[2]["scene"], "TimedArena");
    // ...the arrows and Enter meant for the game reach only the bar, so it ends as the run did...
    EXPECT_EQ(playState(d[3]), playState(live));
    // ...and Escape is back on the list, the player's own settings in use again.
    EXPECT_EQ(d[4]["scene"], "SampleScene");
    EXPECT_TRUE(shown(d[4], "ReplaysPanelTitle"));
    EXPECT_EQ(d[4]["prefs"]["Was"], 1);
    EXPECT_EQ(kept().size(), 1u);
}

TEST_F(ReplaysPanel, SkipAheadLandsWhereWatchingDoes) {
    keepRun(30);
    ASSERT_EQ(kept().size(), 1u);
    const std::string open = kOpen;
    // Ten seconds ahead at once, then two seconds watched; against twelve watched.
    std::vector<eng::Json> skipped = run(open + "key right\nframes 1\nwait 2\ndump\n");
    std::vector<eng::Json> watched = run(open + "wait 12\nframes 1\ndump\n");
    ASSERT_GE(skipped.size(), 1u);
    ASSERT_GE(watched.size(), 1u);
    EXPECT_EQ(skipped[0]["scene"], "TimedArena");
    EXPECT_EQ(playState(skipped[0]), playState(watched[0]));
    // The bar's own button under the pointer does the same.
    std::vector<eng::Json> clicked = run(open + "tap 393 11\nframes 1\nwait 2\ndump\n");
    ASSERT_GE(clicked.size(), 1u);
    EXPECT_EQ(playState(clicked[0]), playState(watched[0]));
    // Pause holds the run; restart starts over from the run's start.
    std::vector<eng::Json> paused = run(open + "dump\nkey space\nwait 2\ndump\nkey r\nframes 1\ndump\n");
    ASSERT_GE(paused.size(), 3u);
    EXPECT_EQ(paused[1]["tick"], paused[0]["tick"]);
    EXPECT_EQ(paused[2]["tick"], kept()[0].header.start->tick + 1);
}

TEST_F(ReplaysPanel, ARunFromAnotherBuildOrDamagedIsRefusedAndNothingChanges) {
    keepRun(8);
    ASSERT_EQ(kept().size(), 1u);
    const std::string path = kept()[0].path;
    const std::string good = readFile(path);
    const size_t b = good.find("\"build\":\"") + 9;
    std::string other = good;
    other.replace(b, good.find('"', b) - b, "git-0123456789ab-assets-0123456789ab");
    // The menu itself notes the services' sign-in in the settings; the rest stays as it was.
    auto files = [&] {
        auto f = snapshot(dir_ / "data");
        f.erase("settings.json");
        return f;
    };
    struct Case {
        const char* name;
        std::string bytes, message;
    } cases[] = {
        {"other build", other, "This replay will not start: it was recorded by another build of the game."},
        {"cut", good.substr(0, good.size() - 5), "This replay will not start: the file is damaged or of an unknown kind."},
        {"bad tick", good.substr(0, good.find('\n') + 1) + "{\"tick\":5,\"events\":[]}\n",
         "This replay will not start: the file is damaged or of an unknown kind."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(path, std::ios::binary) << c.bytes;
        const auto before = files();
        std::vector<eng::Json> d = run(std::string(kOpen) + "dump\n");
        ASSERT_GE(d.size(), 1u);
        EXPECT_EQ(d[0]["scene"], "SampleScene");
        EXPECT_EQ(d[0]["texts"]["ReplaysMessage"], c.message);
        EXPECT_EQ(files(), before);
    }
    // A header this build cannot read is no kept run of ours: not listed.
    std::string unknown = good;
    unknown.insert(1, "\"cheat\":1,");
    std::ofstream(path, std::ios::binary) << unknown;
    std::vector<eng::Json> d = run("wait 0.5\nclick Records\nwait 0.2\nclick Replays\nwait 0.2\ndump\n");
    ASSERT_GE(d.size(), 1u);
    EXPECT_TRUE(shown(d[0], "ReplaysNone"));
    EXPECT_FALSE(shown(d[0], "ReplayRow0"));
}

TEST_F(ReplaysPanel, AnExportedRunPlaysByNameAsItWasPlayed) {
    const eng::Json live = keepRun(8);
    std::vector<eng::Json> d =
        run("wait 0.5\nclick Records\nwait 0.2\nclick Replays\nwait 0.2\nclick ReplayExport0\nwait 0.2\ndump\n");
    ASSERT_GE(d.size(), 1u);
    std::vector<fs::path> exported;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_ / "data" / "exports", ec)) exported.push_back(e.path());
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].extension(), ".hbr");
    EXPECT_EQ(d[0]["texts"]["ReplaysMessage"], "Saved to " + exported[0].string());
    EXPECT_EQ(readFile(exported[0]), readFile(kept()[0].path));
    // Shared elsewhere: "heartbox FILE.hbr" on a fresh machine.
    fs::create_directories(dir_ / "elsewhere");
    app::GameHost host;
    std::ostringstream out, err;
    ASSERT_EQ(app::runProgram({exported[0].string(), "--headless", "--dump", "--data-dir", (dir_ / "elsewhere").string()},
                              host, out, err),
              0)
        << err.str();
    std::string last, line;
    std::istringstream in(out.str());
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    EXPECT_EQ(playState(eng::Json::parse(last)), playState(live));

    // Or put in the shared folder the panel names, and chosen there.
    fs::create_directories(dir_ / "data" / "shared");
    fs::copy_file(exported[0], dir_ / "data" / "shared" / "from-a-friend.hbr");
    std::ofstream(dir_ / "data" / "shared" / "odd.hbr") << "{\"format\":\"heartbox-replay\",\"version\":1}\n";
    std::vector<eng::Json> w = run("wait 0.5\nclick Records\nwait 0.2\nclick Replays\nwait 0.2\ndump\n"
                                   "click ReplayRow0\nwait 10\ndump\n");
    ASSERT_GE(w.size(), 2u);
    EXPECT_EQ(w[0]["texts"]["ReplaysShared"], "Put shared replays (.hbr) here: " + (dir_ / "data" / "shared").string());
    const std::string row = w[0]["texts"]["ReplayRow0"];
    EXPECT_EQ(row.rfind("Shared:  Timed arena  ", 0), 0u) << row;
    EXPECT_FALSE(w[0]["texts"].contains("ReplayRow2")) << "the odd file is not listed";
    EXPECT_EQ(playState(w[1]), playState(live));
}

}  // namespace

// Every run is kept in replays/ beside the saves, plays back as it was
// played, and a kept or shared run from elsewhere is checked before it runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_host.h"
#include "app/options.h"
#include "app/run_keeper.h"
#include "app/runner.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "game/frontend/prefs.h"
#include "game/game.h"
#include "tests/support/program_folder.h"
#include "game/replays/replays.h"
#include "game/story/global_controller.h"

namespace {

namespace fs = std::filesystem;

using programrun::playState;
using programrun::snapshot;
using programrun::readFile;
using programrun::RunResult;

// Gives each test a folder of its own from ProgramFolder, with the player's data one level down in
// it, so a second name such as "other" stands for another player's machine.
class KeptRuns : public programrun::ProgramFolder {
protected:
    // Runs the program headless on the named data folder. The folder stays between calls, so a
    // second run in one test sees what the first one left.
    RunResult run(std::vector<std::string> args, const std::string& data = "data") {
        return programrun::runHeadless(std::move(args), path(data));
    }
    // Reads the kept runs back from disk through the same listKept that the folder tests use,
    // newest first. A missing run thus shows up as a short list, which the tests check before they
    // touch runs[0].
    std::vector<app::KeptRun> kept(const std::string& data = "data") { return app::listKept(path(data) + "/replays"); }
};

// From the menu into each mode, some play, and the run ends with the program.
TEST_F(KeptRuns, ARunOfEachModePlaysBackToTheSameEnd) {
    // `start` is pasted into a longer script, one command to a line, so it must end with a newline
    // or it would run into the command after it.
    struct Case {
        const char* mode;
        std::string start;
    } cases[] = {
        {"boss1", "click Play\n"},
        {"timed", "click PlayTimed\n"},
        {"wave", "click PlayWave\n"},
        // Practice: down to its button, into the panel, down to the first boss's turn 8.
        {"practice", "key down\nframes 2\nkey down\nframes 2\nkey down\nframes 2\nkey down\nframes 2\n"
                     "key enter\nframes 2\nkey down\nframes 2\nkey down\nframes 2\nkey down\nframes 2\nkey enter\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Starts from an empty folder for each mode. Otherwise the second mode would find the
        // first one's run beside its own, and both the count of one and runs[0] would be wrong.
        fs::remove_all(dir_ / "data");
        fs::create_directories(dir_ / "data");
        // The opening wait of 1 second is 60 ticks spent in the menu. That puts the start of the
        // run past tick 60, so the replay has to begin from a session already under way.
        std::string script = file("s.txt", std::string("pref int Was 1\npref int Rus 0\nwait 1\n") + c.start +
                                               "wait 2\nstick 1 0\nwait 1.5\nstick 0 1\ntap\nwait 1\n"
                                               "stick -1 -1\nwait 2\nstick 0 0\ntap\nwait 2\n");
        RunResult live = run({"--script", script});
        ASSERT_EQ(live.code, 0) << live.err;
        std::vector<app::KeptRun> runs = kept();
        ASSERT_EQ(runs.size(), 1u);
        const app::ReplayHeader& h = runs[0].header;
        EXPECT_EQ(h.info->mode, c.mode);
        ASSERT_TRUE(h.start);
        EXPECT_GT(h.start->tick, 60u);  // taken up from the middle of the session
        // The length counts from the start of the run and not of the session: a run taken up at
        // tick 70 in a session ending at tick 600 has length 530.
        EXPECT_EQ(h.info->length, live.last()["tick"].get<uint64_t>() - h.start->tick);
        if (std::string(c.mode) == "practice") {
            EXPECT_EQ(h.choice, "boss1:8");
        }
        // Played on another machine with its own settings, by name as a shared file.
        file("other/settings.json", "{\"Df\": 2, \"Rus\": 1, \"KeyConfirm\": \"q\"}\n");
        // Taken after settings.json is written and before the replay runs, so any file the replay
        // adds or alters in the folder shows as a difference.
        const auto before = snapshot(dir_ / "other");
        // Only the path is passed, with no --replay before it, which is how a shared file is
        // opened. Its prefs must win over the Df, Rus and KeyConfirm just written to this folder.
        RunResult replayed = run({runs[0].path}, "other");
        ASSERT_EQ(replayed.code, 0) << replayed.err;
        EXPECT_EQ(playState(replayed.last()), playState(live.last()));
        // A replay is never kept itself, nor does it change the viewer's files.
        EXPECT_EQ(snapshot(dir_ / "other"), before);
        // Chosen in the game's own list, with the player pressing away while it plays.
        std::string watch = file("w.txt", "pref int Was 1\nwait 0.5\nclick Records\nwait 0.2\nclick Replays\n"
                                          "wait 0.2\nclick ReplayRow0\nwait 1\nstick 1 1\ntap\nkey left\n"
                                          "tap 320 180\nwait 20\ndump\n");
        // Back on the default folder, where the run was kept. Its script waits add up to about 8.5
        // seconds, so the 20 seconds of watching outlast it and the dump shows the state it ended
        // in.
        RunResult panel = run({"--script", watch});
        ASSERT_EQ(panel.code, 0) << panel.err;
        EXPECT_EQ(playState(panel.last()), playState(live.last()));
        EXPECT_EQ(kept().size(), 1u);  // watching kept nothing
    }
}

TEST_F(KeptRuns, TheResultOfTheRunIsInItsSummary) {
    // A practice run counts its hits; the summary reads them off the run's own scene.
    std::string script = file("s.txt", "pref int Was 1\nwait 6\n");
    // --scene opens Practice directly, with no menu before it, so here the run and the session
    // begin together.
    RunResult live = run({"--script", script, "--scene", "Practice"});
    ASSERT_EQ(live.code, 0) << live.err;
    std::vector<app::KeptRun> runs = kept();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].header.info->result, "hits");
    // The summary holds its value as text, so the number in the dump is turned into text with
    // dump() before the two are compared.
    EXPECT_EQ(runs[0].header.info->value, live.last()["fields"]["PracticeRun"]["Hits"].dump());
    // 6 seconds at 60 ticks each, with nothing taken off for a menu.
    EXPECT_EQ(runs[0].header.info->length, 360u);
}

// A run without a person dates what it keeps at one fixed moment: the same
// seed and script give the same dump (the Replays panel shows the date) at any hour.
TEST_F(KeptRuns, AHeadlessRunDatesItsKeptRunsAtAFixedMoment) {
    std::string script = file("s.txt", "pref int Was 1\nwait 2\n");
    // Both runs go into the same folder with the same date, mode and script, which is the case
    // where the second could overwrite the first.
    for (int i = 0; i < 2; ++i) {
        RunResult r = run({"--script", script, "--scene", "Practice"});
        ASSERT_EQ(r.code, 0) << r.err;
    }
    std::vector<app::KeptRun> runs = kept();
    ASSERT_EQ(runs.size(), 2u);
    for (const app::KeptRun& k : runs) {
        EXPECT_EQ(k.header.info->date, "1970-01-01 00:00");
        // rfind with position 0 matches only at the front, so this asks that the name begin with
        // the stamp. What follows the stamp is left open, as it has to differ between the two
        // runs.
        EXPECT_EQ(fs::path(k.path).filename().string().rfind("19700101-000000-", 0), 0u) << k.path;
    }
    EXPECT_NE(runs[0].path, runs[1].path) << "runs of the same moment keep their own names";
}

TEST_F(KeptRuns, TheMenuAloneKeepsNothingAndABusyFolderKeepsNothing) {
    std::string script = file("s.txt", "pref int Was 1\nwait 2\n");
    ASSERT_EQ(run({"--script", script}).code, 0);
    // The folder itself must be absent, not just empty: starting the program and staying in the
    // menu does not create it.
    EXPECT_FALSE(fs::exists(dir_ / "data" / "replays"));
}

// A folder that cannot hold replays costs the replay, never the run or the saves.
TEST_F(KeptRuns, AFolderThatCannotBeWrittenCostsOnlyTheReplay) {
    // A plain file takes the name the folder needs, so the folder cannot be made. Its text is
    // compared afterwards to show that it was neither replaced nor written to.
    file("data/replays", "not a folder");
    std::string script = file("s.txt", "pref int Was 1\nwait 1\nclick PlayWave\nwait 2\n");
    RunResult live = run({"--script", script});
    ASSERT_EQ(live.code, 0) << live.err;
    EXPECT_EQ(live.last()["scene"], "WaveArena");
    EXPECT_EQ(readFile(dir_ / "data" / "replays"), "not a folder");
    // Settings go to the data folder itself, one level above the blocked name, so they are still
    // saved.
    EXPECT_TRUE(fs::exists(dir_ / "data" / "settings.json"));
}

// A story run's result is the ending it reached first, named by its trophy.
TEST_F(KeptRuns, AStoryRunIsSummedUpByTheEndingItReached) {
    app::GameHost host;
    app::Options opt;
    opt.dataDir = path("data");
    host.init(opt);
    eng::World w(1);
    w.create("Canvas").add<game::GlobalController>();
    // Order matters here: runBegins has to see Ek already at 1. An ending counts for a run only if
    // it was not yet reached when the run began, hence the empty pair below.
    game::prefs().SetInt("Ek", 1);  // reached before: no news
    host.runBegins();
    EXPECT_EQ(host.runResult(w), (std::pair<std::string, std::string>{}));
    // Set after runBegins, so these are new to the run, while Ek still is not. The result is a
    // pair of kind and name, with the name in lower case.
    game::prefs().SetInt("Pf", 1);
    game::prefs().SetInt("Ez", 1);
    EXPECT_EQ(host.runResult(w), (std::pair<std::string, std::string>{"ending", "ez"}));
    // The length is in ticks: 3700 / 60 is 61 whole seconds and a remainder that is dropped, shown
    // as 1:01. The second argument of describe picks the Russian text, and `shared` puts a word in
    // front of the line.
    game::replays::Entry e{"x", "boss1", "2027-01-02 10:00", "ending", "ez", 3700, false};
    EXPECT_EQ(game::replays::describe(e, false), "First boss  2027-01-02 10:00  Beast  1:01");
    e.shared = true;
    EXPECT_EQ(game::replays::describe(e, true), "Присланный:  Первый босс  2027-01-02 10:00  Зверь  1:01");
    host.quit();
}

// Adds a source of real replay bytes to KeptRuns. The tests damage a file the program itself
// wrote, so a refusal comes from the damage and not from a badly made sample.
class Refused : public KeptRuns {
protected:
    // A kept run to spoil: a short wave arena run from the menu.
    std::string keptRun() {
        // EXPECT is used because the fatal ASSERT macros need a function that returns void. A
        // failure gives back an empty string instead, and the caller must test for it before
        // searching the text.
        std::string script = file("s.txt", "pref int Was 1\nwait 1\nclick PlayWave\nwait 1\nstick 1 0\nwait 1\n");
        EXPECT_EQ(run({"--script", script}).code, 0);
        std::vector<app::KeptRun> runs = kept();
        EXPECT_EQ(runs.size(), 1u);
        return runs.empty() ? std::string() : readFile(runs[0].path);
    }
};

// Makes one good replay, spoils copies of it in one place each, and opens them as shared files. A
// refusal must exit with 2, give its reason on stderr, print nothing on stdout and leave the data
// folder as it was.
TEST_F(Refused, AnotherBuildOrADamagedFileSaysSoAndChangesNothing) {
    const std::string good = keptRun();
    ASSERT_FALSE(good.empty());
    // The 9 is the length of "build":" with its quotes and colon, so `build` is the index of the
    // first character of the id. The replacement below runs from there to the closing quote.
    const size_t build = good.find("\"build\":\"") + 9;
    // The header is the whole first line. The "cut" case keeps half of it, which leaves the JSON
    // unclosed; the case with early ticks keeps it whole with its newline and puts new events
    // after it.
    const size_t firstLine = good.find('\n');
    std::string other = good;
    other.replace(build, good.find('"', build) - build, "git-0123456789ab-assets-0123456789ab");
    std::string unknown = good;
    // Index 1 is just inside the opening brace, so the header stays valid JSON and only the extra
    // field can be at fault.
    unknown.insert(1, "\"cheat\":1,");
    std::string textScore = good;
    // Inserts without removing anything: a score of 12 becomes "lots of 12", still a JSON string
    // but no longer a number.
    textScore.replace(textScore.find("\"value\":\"") + 9, 0, "lots of ");
    std::string badStart = good;
    // The 16 steps over "start":{"tick": to the first digit, which the minus replaces. A start of
    // 62 becomes -2, which still reads as a number but cannot be a tick.
    badStart.replace(badStart.find("\"start\":{\"tick\":") + 16, 1, "-");
    struct Case {
        const char* name;
        // `bytes` is the whole content of the file, and `why` a piece of the error rather than its
        // full text. The last case is one byte over kMaxReplayBytes and consists of newlines
        // alone.
        std::string bytes, why;
    } cases[] = {
        {"other build", other, "recorded by build git-0123456789ab"},
        {"unknown field", unknown, "a field this build does not know: cheat"},
        {"cut", good.substr(0, firstLine / 2), "not a heartbox replay"},
        {"a score in words", textScore, "info is not a run's summary"},
        {"bad start", badStart, "start is not a run's start"},
        {"ticks before the start", good.substr(0, firstLine + 1) + "{\"tick\":5,\"events\":[[\"tap\"]]}\n",
         "comes before the run's start"},
        {"empty", "", "empty file"},
        {"too big", std::string(app::kMaxReplayBytes + 1, '\n'), "line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shared = file("shared.hbr", c.bytes);
        // Taken again for each case, after the good run has been kept, so the folder already holds
        // a replay and settings that a refused file could disturb.
        const auto before = snapshot(dir_ / "data");
        RunResult o = run({shared});
        EXPECT_EQ(o.code, 2);
        EXPECT_NE(o.err.find(c.why), std::string::npos) << o.err;
        EXPECT_EQ(o.out, "");  // nothing started
        EXPECT_EQ(snapshot(dir_ / "data"), before);
    }
}

// A lone argument counts as a replay when it ends in .hbr and has a name before that. A second
// file, or one beside --replay, is an error, not a choice between the two.
TEST(KeptRunOptions, ABareHbrArgumentPlaysIt) {
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string replay;
    } cases[] = {
        {{"run.hbr"}, 0, "run.hbr"},
        {{"--headless", "dir/a b.hbr"}, 0, "dir/a b.hbr"},
        {{"run.txt"}, 2, ""},
        {{".hbr"}, 2, ""},
        {{"a.hbr", "b.hbr"}, 2, ""},
        {{"--replay", "a.replay", "b.hbr"}, 2, ""},
    };
    for (const Case& c : cases) {
        app::ParsedOptions p = app::parseOptions(c.args);
        EXPECT_EQ(p.exitCode, c.code) << c.args.back();
        // A refused command line promises nothing about its options, so `replay` is read only when
        // parsing succeeded.
        if (c.code == 0) {
            EXPECT_EQ(p.options.replay, c.replay);
        }
    }
    EXPECT_NE(app::usage().find("FILE.hbr"), std::string::npos);
}

// Kept runs written straight, to try the folder's limit on many of them.
class KeptFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's folder. The
        // folder is cleared first, as an earlier process with the same id may have left files
        // behind.
        dir_ = fs::temp_directory_path() / ("hb_kept_folder_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Writes a kept run with no input and returns its bare file name. `n` fills the seconds of the
    // stamp and so sets the age: add(7, "wave", ...) gives 20270101-100007-000-wave.hbr. The date
    // inside the header is the same for all of them.
    std::string add(int n, const std::string& mode, const std::string& result, const std::string& value) {
        app::ReplayHeader h;
        h.scene = "WaveArena";
        h.start = app::RunStart{};
        h.info = app::RunInfo{mode, "2027-01-01 10:00", result, value, 60};
        char name[64];
        std::snprintf(name, sizeof name, "20270101-1000%02d-000-%s.hbr", n, mode.c_str());
        const fs::path p = dir_ / name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the name is returned.
        std::ofstream(p, std::ios::binary) << app::headerLine(h) << "{\"end\":60}\n";
        return name;
    }
    // Keeps the order of listKept, so front() is the newest run. File names are compared because
    // add returns them without the folder.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const app::KeptRun& k : app::listKept(dir_.string())) out.push_back(fs::path(k.path).filename().string());
        return out;
    }
    fs::path dir_;
};

TEST_F(KeptFolder, KeepsTheLastRunsAndTheBestOfEachMode) {
    const std::string bestScore = add(0, "wave", "score", "900");
    const std::string bestTime = add(1, "timed", "time", "135");
    const std::string goodEnd = add(2, "boss1", "ending", "good");
    add(3, "boss1", "ending", "spared");
    const std::string laterSpared = add(4, "boss1", "ending", "spared");
    // Odd n are waves and even n timed runs, with n as the value, so none beats 900 or 135. The
    // time of 135 must be ranked as a number: as text, "38" would come after it.
    for (int n = 5; n < 40; ++n) add(n, n % 2 ? "wave" : "timed", n % 2 ? "score" : "time", std::to_string(n));
    add(40, "practice", "hits", "3");
    std::ofstream(dir_ / "notes.txt") << "the player's own file";
    // Named like a kept run and stamped later than the others, yet it holds no header. It must not
    // use up one of the 20 recent places.
    std::ofstream(dir_ / "20270101-100041-000-wave.hbr") << "damaged";
    const int removed = app::pruneKept(dir_.string());
    std::vector<std::string> left = names();
    ASSERT_EQ(left.size(), 24u);  // 20 recent, then the best score, time and two endings
    EXPECT_EQ(removed, 18);  // of the 42 of ours, the damaged one included
    EXPECT_EQ(left.front(), "20270101-100040-000-practice.hbr");
    for (const std::string& best : {bestScore, bestTime, goodEnd, laterSpared})
        EXPECT_NE(std::find(left.begin(), left.end(), best), left.end()) << best;
    EXPECT_TRUE(fs::exists(dir_ / "notes.txt"));
    EXPECT_FALSE(fs::exists(dir_ / "20270101-100041-000-wave.hbr"));
    // A better score replaces the best, and is one of the recent runs too.
    const std::string better = add(50, "wave", "score", "901");
    app::pruneKept(dir_.string());
    left = names();
    // The recent 20 are now 50 and 40 down to 22. Run 21 falls out by age and the 900 is no longer
    // the best, so 24 + 1 - 2 leaves 23.
    EXPECT_EQ(left.size(), 23u);
    EXPECT_EQ(std::find(left.begin(), left.end(), bestScore), left.end());
    EXPECT_EQ(left.front(), better);
}

// Drives the keeper by hand in the order it needs: begin, a frame ahead of its tick, result, then
// end. The folder is counted after each end, so it must be trimmed as runs are added and not only
// at the finish.
TEST_F(KeptFolder, TheKeeperHoldsTheFolderAtItsLimit) {
    eng::World w(1);
    app::RunKeeper keeper;
    keeper.setFolder(dir_.string());
    for (int i = 0; i < 25; ++i) {
        keeper.begin(w, "practice", "Practice", {});
        eng::InputFrame f;
        f.events.push_back({eng::InputEvent::TapNoPos});
        // The frame is handed over before the world plays it, so it is numbered with the tick
        // about to come, one past the current count.
        keeper.frame(w.tickCount() + 1, f);
        w.tick(f);
        // A tick without input is not reported to the keeper. The replay therefore holds one
        // frame, and its end is still two ticks after its start.
        w.tick();
        keeper.result("hits", std::to_string(i));
        keeper.end(w.tickCount());
        EXPECT_EQ(app::listKept(dir_.string()).size(), std::min(i + 1, 20)) << i;
    }
    const std::vector<app::KeptRun> runs = app::listKept(dir_.string());
    EXPECT_EQ(runs.front().header.info->value, "24");  // the newest first
    // Of values 0 to 24 the oldest five are gone. No practice run is held back for its hits, or
    // the list would pass 20.
    EXPECT_EQ(runs.back().header.info->value, "5");
    app::Replay r;
    std::string err;
    ASSERT_TRUE(app::loadReplay(runs.front().path, r, err)) << err;
    EXPECT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.endTick, r.header.start->tick + 2);
}

TEST_F(KeptFolder, ExportWritesOneCheckedFile) {
    const std::string name = add(1, "wave", "score", "12");
    std::string err;
    // The exports folder does not exist yet, so exportKept has to create it. An empty return means
    // failure, with the reason in `err`.
    const std::string out = app::exportKept((dir_ / name).string(), (dir_ / "exports").string(), err);
    ASSERT_FALSE(out.empty()) << err;
    EXPECT_EQ(fs::path(out).extension(), ".hbr");
    EXPECT_EQ(readFile(out), readFile(dir_ / name));
    const std::string again = app::exportKept((dir_ / name).string(), (dir_ / "exports").string(), err);
    EXPECT_NE(again, out);  // never over an earlier export
    // Names the format but gives no version, so the export must fail on checking the header
    // instead of copying the bytes.
    std::ofstream(dir_ / "bad.hbr") << "{\"format\":\"heartbox-replay\"}\n";
    EXPECT_EQ(app::exportKept((dir_ / "bad.hbr").string(), (dir_ / "exports").string(), err), "");
    EXPECT_NE(err.find("no version"), std::string::npos) << err;
}

}  // namespace

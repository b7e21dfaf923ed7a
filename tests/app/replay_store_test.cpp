// A replay plays on a copy of the settings in memory, and a record carries
// every setting that changes play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_host.h"
#include "app/replay.h"
#include "app/runner.h"
#include "engine/audio.h"
#include "game/game.h"
#include "tests/support/program_folder.h"

namespace {

namespace fs = std::filesystem;

using programrun::snapshot;
using programrun::RunResult;

// Gives each test a folder of its own for replay files and data folders. The tests here write
// headers by hand or record them, then look at what the program did with the settings.
class ReplayStore : public programrun::ProgramFolder {
protected:
    RunResult run(std::vector<std::string> args, const std::string& data = "data") {
        return programrun::runHeadless(std::move(args), path(data));
    }
    // Writes a replay with no input that ends at tick 30. `prefs` is raw JSON, a comma-separated
    // row of [type, key, value] entries. The header carries this program's own build id, because a
    // replay from another build would be refused before its settings mattered.
    std::string replayWith(const std::string& prefs, const std::string& scene = "SampleScene") {
        return file("r.replay", std::string("{\"format\":\"heartbox-replay\",\"version\":1,\"build\":\"") +
                                    app::buildId() + "\",\"seed\":3,\"scene\":\"" + scene + "\",\"prefs\":[" +
                                    prefs + "]}\n{\"end\":30}\n");
    }
};

// Mixes settings that change play (Df, KeyConfirm) with one that belongs to the viewer (font) and
// with values such as m, which the replay's header below leaves out.
const char* kStored =
    "{\"Df\": 0, \"Ez\": 1, \"Rec\": \"05:00\", \"m\": 5, \"s\": 0, \"KeyConfirm\": \"q\", \"font\": \"\"}\n";
const char* kServices = "{\"achievements\":[{\"id\":\"a1\",\"date\":\"2026-01-01T00:00:00Z\"}],\"leaderboards\":[]}\n";

TEST_F(ReplayStore, AReplayLeavesTheDataFolderByteIdentical) {
    file("data/settings.json", kStored);
    file("data/services.json", kServices);
    // Taken once both files are in place. The comparison at the end covers the folder as a whole,
    // so a new file counts as a change just as an altered one does.
    const auto before = snapshot(dir_ / "data");
    // The header's values are in effect for the run...
    std::string r = replayWith("[\"int\",\"Df\",2],[\"int\",\"Ez\",0],[\"str\",\"Rec\",\"00:01\"],"
                               "[\"str\",\"KeyConfirm\",\"z,enter\"]");
    RunResult o = run({"--replay", r});
    ASSERT_EQ(o.code, 0) << o.err;
    eng::Json d = o.last();
    // The header wins over the file: Df is stored as 0 and reads 2 here. m is stored as 5 but
    // missing from the header, so it is absent instead of falling back to the stored value.
    EXPECT_EQ(d["prefs"]["Df"], 2);
    EXPECT_EQ(d["prefs"]["Ez"], 0);
    EXPECT_EQ(d["prefs"]["Rec"], "00:01");
    // ...the player's own records are not part of it...
    EXPECT_FALSE(d["prefs"].contains("m"));
    // services.json does hold an achievement, so an empty list shows that the player's services
    // were not loaded for the replay.
    EXPECT_TRUE(d["achievements"].empty());
    // ...and nothing on disk changed, not even a lock file.
    EXPECT_EQ(snapshot(dir_ / "data"), before);
}

TEST_F(ReplayStore, AHeaderBeyondTheKnownSettingsIsRefused) {
    file("data/settings.json", kStored);
    const auto before = snapshot(dir_ / "data");
    // Far longer than a real binding, to check that length alone does not get past the check of
    // key names.
    const std::string longText(5000, 'z');
    struct Case {
        // The type must match as well as the value: Df is an int, so the text "2" is refused just
        // like the number 3, which is out of its range. Two entries for Df are refused although
        // each is good by itself.
        std::string prefs, why;
    } cases[] = {
        {"[\"int\",\"Nope\",1]", "no such setting"},
        {"[\"int\",\"Df\",3]", "cannot hold that value"},
        {"[\"str\",\"Df\",\"2\"]", "cannot hold that value"},
        {"[\"str\",\"Rec\",\"soon\"]", "cannot hold that value"},
        {"[\"str\",\"font\",\"/etc/passwd\"]", "viewer's own setting"},
        {"[\"int\",\"WinScale\",3]", "viewer's own setting"},
        {"[\"str\",\"Ads\",\"bogus\"]", "cannot hold that value"},
        {"[\"str\",\"KeyBack\",\"" + longText + "\"]", "usable key names"},
        {"[\"str\",\"KeyBack\",\"x,x\"]", "usable key names"},
        {"[\"str\",\"KeyBack\",\"f11\"]", "usable key names"},
        {"[\"str\",\"KeyBack\",\"\"]", "usable key names"},
        {"[\"int\",\"Df\",1],[\"int\",\"Df\",2]", "set twice"},
    };
    for (const Case& c : cases) {
        RunResult o = run({"--replay", replayWith(c.prefs)});
        EXPECT_EQ(o.code, 2) << c.prefs;
        EXPECT_NE(o.err.find("is refused: "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(c.why), std::string::npos) << o.err;
    }
    // Compared once after the whole list, which is enough because a change made by any of the
    // cases would still be there.
    EXPECT_EQ(snapshot(dir_ / "data"), before);
}

TEST_F(ReplayStore, ARecordCarriesThePlayersSettingsAndPlaysTheSameElsewhere) {
    file("data/settings.json", kStored);
    // CulM is not among the stored settings; the script sets it. The header must therefore show
    // the value the run was played with, not just what the file held.
    std::string script = file("s.txt", "pref int CulM 1\nwait 0.5\ntap\nframes 20\n");
    std::string rec = path("out.replay");
    RunResult recorded = run({"--record", rec, "--script", script});
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    app::Replay replay;
    std::string e;
    ASSERT_TRUE(app::loadReplay(rec, replay, e)) << e;
    std::map<std::string, std::string> header;
    // A value is either an int or a string, so both are brought to text to fit one map. 0 is
    // compared as "0" below.
    for (const app::PrefValue& p : replay.header.prefs)
        header[p.key] = std::holds_alternative<int>(p.value) ? std::to_string(std::get<int>(p.value))
                                                              : std::get<std::string>(p.value);
    EXPECT_EQ(header["Df"], "0");
    EXPECT_EQ(header["CulM"], "1");
    EXPECT_EQ(header["Rec"], "05:00");
    // Bindings as they act: the stored one, and the defaults of the rest.
    EXPECT_EQ(header["KeyConfirm"], "q");
    // KeyBack and KeyLeft are not stored, so these are defaults. They are written out because the
    // other machine may have bound these keys differently.
    EXPECT_EQ(header["KeyBack"], "x");
    EXPECT_EQ(header["KeyLeft"], "left,a");
    // Uses count because operator[] would add an empty entry for a missing key and hide the
    // difference between absent and empty.
    EXPECT_EQ(header.count("font"), 0u);
    EXPECT_EQ(header["Ads"], "intermission");  // whether videos are offered changes play

    // Another machine with other settings plays the same game.
    fs::create_directories(dir_ / "other");
    file("other/settings.json", "{\"Df\": 2, \"CulM\": 0, \"KeyConfirm\": \"z\", \"Rus\": 0}\n");
    // Played on the folder whose Df, CulM and KeyConfirm differ from the recording. A setting that
    // leaked in from there could change the fields or texts compared below.
    RunResult replayed = run({"--replay", rec}, "other");
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    eng::Json a = recorded.last(), b = replayed.last();
    a.erase("sounds");
    b.erase("sounds");
    EXPECT_EQ(a["prefs"]["Df"], 0);
    // The other folder stores CulM as 0, so the 1 can only have come from the record.
    EXPECT_EQ(b["prefs"]["CulM"], 1);
    EXPECT_EQ(a["fields"], b["fields"]);
    EXPECT_EQ(a["texts"], b["texts"]);
}

}  // namespace

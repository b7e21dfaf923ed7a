/*
 * Runs the whole program in-process through app::runProgram and judges it by exit code, stdout and
 * stderr. A small host supplies two scenes; its components note on which tick input arrives and
 * put that into the JSON dumps, which the tests read back from stdout. Most tests write their
 * input files into a scratch folder, call run() with command line arguments and compare the
 * result. Each call of run() has a host of its own, but the engine's debug log and platform are
 * shared by the process, so tests that use them clear or restore them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "app/options.h"
#include "app/runner.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace {

// Watches the input the way game components do and reports it in the dump.
class Probe : public eng::ComponentT<Probe> {
public:
    int start = 0;
    int clicks = 0;
    // Each list holds the tick numbers on which Update saw that input, so a test can check the
    // exact tick as well as the fact that something arrived.
    std::vector<uint64_t> tapTicks, downTicks, upTicks, zTicks;
    std::vector<std::vector<float>> downs;
    eng::Vec2 stick{};
    bool zHeld = false;

    const char* typeName() const override { return "Probe"; }
    // Edge inputs are appended to the lists, while zHeld and stick are overwritten on every tick
    // and so show just the latest state in a dump.
    void Update() override {
        const eng::Input& in = eng::world().input();
        uint64_t t = eng::world().tickCount();
        if (in.tap()) tapTicks.push_back(t);
        if (in.pointerDown()) {
            downTicks.push_back(t);
            downs.push_back({in.pointer().x, in.pointer().y});
        }
        if (in.pointerUp()) upTicks.push_back(t);
        if (in.keyPressed(eng::Key::Z)) zTicks.push_back(t);
        zHeld = in.keyHeld(eng::Key::Z);
        stick = in.padAxis();
        // The label keeps the text the scene gave it until the first tap. That lets a dump before
        // any tap show the Greeting pref, and one after it show the count.
        if (auto* label = eng::world().find("Label"); label && !tapTicks.empty())
            label->get<eng::Text>()->text = "taps " + std::to_string(tapTicks.size());
    }
    // These keys are what the tests read under fields, Probe. A renamed key breaks the lookups
    // there.
    void fields(eng::Json& out) const override {
        out["start"] = start;
        out["clicks"] = clicks;
        out["tapTicks"] = tapTicks;
        out["downTicks"] = downTicks;
        out["upTicks"] = upTicks;
        out["zTicks"] = zTicks;
        out["downs"] = downs;
        out["stick"] = {stick.x, stick.y};
        out["zHeld"] = zHeld;
    }
};

// Walks by the play generator, so its path shows the seed.
class Walker : public eng::ComponentT<Walker> {
public:
    // Draws two random numbers per tick, so positions depend on the seed and on the number of
    // ticks run. An extra draw from the same generator elsewhere in the scene would shift the
    // path.
    void Update() override {
        auto& p = transform().localPosition;
        p.x += eng::world().random().range(-3.0f, 3.0f);
        p.y += eng::world().random().range(-3.0f, 3.0f);
    }
};

// Stands in for the game. It keeps prefs in plain maps and counts its own dumps, so a test can
// tell whether prefs arrived and how many dumps were made before the one it reads.
class TestHost : public app::Host {
public:
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strs;
    int dumps = 0;
    std::string font;  // the stored font setting

    void registerScenes(eng::SceneRegistry& reg) override {
        // The lambda captures this and reads the prefs when the scene is built, not when it is
        // registered. The host therefore has to outlive the program run, and prefs set after the
        // build do not reach these objects.
        reg.add(0, "Probe", [this](eng::World& w) {
            auto& counter = w.create("Counter");
            // -1 marks a run in which no Start pref was set, so it cannot be mistaken for the
            // script's 5.
            counter.add<Probe>().start = ints.count("Start") ? ints["Start"] : -1;
            auto& go = w.create("Go");
            go.transform.localPosition = {100, 50};
            go.add<eng::UIRect>().size = {40, 20};
            // Looks the counter up by name at the time of the click, so the handler holds no
            // reference into the scene.
            go.add<eng::Button>().onClick = [] { ++eng::world().find("Counter")->get<Probe>()->clicks; };
            auto& hidden = w.create("Hidden");
            hidden.add<eng::UIRect>();
            // The object exists but is inactive. It serves the test that a click must refuse a
            // target that is present yet not active.
            hidden.setActive(false);
            w.create("Label").add<eng::Text>().text = strs.count("Greeting") ? strs["Greeting"] : "";
            auto& walker = w.create("Walker");
            walker.transform.localPosition = {320, 180};
            walker.add<eng::SpriteRenderer>();
            walker.add<Walker>();
        });
        // Index -1 gives a scene that is reached by name: the list of known scenes prints it
        // without a number.
        reg.add(-1, "Empty", [](eng::World&) {});
    }
    std::string defaultScene() override { return "Probe"; }
    void setPref(const std::string& key, int value) override { ints[key] = value; }
    void setPref(const std::string& key, const std::string& value) override { strs[key] = value; }
    // Counts up before writing, so the first dump of a host says 1. The count belongs to the host
    // and not to the world, which is why the replay test has to remove it before comparing.
    void dumpExtra(eng::Json& out) override { out["dumps"] = ++dumps; }
    std::string fontSetting() override { return font; }
};

struct Result {
    int code;
    std::string out, err;
    // Parses stdout line by line, one JSON object per line. This relies on messages going to
    // stderr, since a stray line on stdout would be parsed as a dump too.
    std::vector<eng::Json> dumps() const {
        std::vector<eng::Json> list;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) list.push_back(eng::Json::parse(line));
        return list;
    }
};

class AppRunner : public ::testing::Test {
protected:
    // The folder name joins the process id and the test name, so tests run in parallel processes
    // do not share files. The removal first clears what an aborted run with the same id may have
    // left.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("hb_app_runner_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // The temporary stream closes at the end of its statement, so the bytes are written out before
    // the path is returned. That makes it fine to call this inside an argument list for run(). An
    // existing file of that name is overwritten.
    std::string file(const std::string& name, const std::string& text) {
        std::string p = (dir_ / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A new host per call means prefs and the dump count start afresh. Nothing set by one run can
    // help a later one pass, which matters when a record is played back.
    static Result run(std::vector<std::string> args) {
        TestHost host;
        std::ostringstream out, err;
        int code = app::runProgram(args, host, out, err);
        return {code, out.str(), err.str()};
    }

    std::filesystem::path dir_;
};

// Timeline at 60 ticks a second: the wait ends at tick 30, the plain tap lands on 31, the placed
// tap goes down on 32 and up on 33. The click on Go presses on 34 and releases on 35, key z comes
// on 36, the stick is set from 38, the second dump is taken at 40 and the script ends at 41.
// Changing a line here shifts the ticks that several tests expect.
const char* kScript =
    "pref int Start 5\n"
    "pref str Greeting hello there\n"
    "wait 0.5\n"
    "dump\n"
    "tap\n"
    "frames 1\n"
    "tap 10 20\n"
    "frames 2\n"
    "click Go\n"
    "frames 2\n"
    "key z\n"
    "frames 2\n"
    "stick 0.5 -0.5\n"
    "frames 3\n"
    "dump\n"
    "stick 0 0\n"
    "frames 1\n";

TEST_F(AppRunner, ScriptDrivesTheTicksAndDumps) {
    Result r = run({"--headless", "--script", file("s.txt", kScript), "--dump"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto d = r.dumps();
    // Two dump commands and the final one from --dump make three.
    ASSERT_EQ(d.size(), 3u);

    EXPECT_EQ(d[0]["tick"], 30);
    EXPECT_EQ(d[0]["scene"], "Probe");
    EXPECT_EQ(d[0]["fields"]["Probe"]["start"], 5);  // prefs land before the scene is built
    EXPECT_EQ(d[0]["texts"]["Label"], "hello there");
    EXPECT_TRUE(d[0]["fields"]["Probe"]["tapTicks"].empty());
    EXPECT_EQ(d[0]["dumps"], 1);

    // The 36 in tapTicks is the z key, which counts as a tap as well. Tick 31 is missing from
    // downTicks because a tap without a position moves no pointer.
    const eng::Json& p = d[1]["fields"]["Probe"];
    EXPECT_EQ(d[1]["tick"], 40);
    // The click's press (tick 34) is the button's alone: no tap, no pointer down.
    EXPECT_EQ(p["tapTicks"], eng::Json({31, 32, 36}));
    EXPECT_EQ(p["downTicks"], eng::Json({32}));
    // The button takes the press of the click on tick 34, but the release on 35 still reaches the
    // component.
    EXPECT_EQ(p["upTicks"], eng::Json({33, 35}));
    EXPECT_EQ(p["downs"], eng::Json({{10, 20}}));
    EXPECT_EQ(p["clicks"], 1);
    EXPECT_EQ(p["zTicks"], eng::Json({36}));
    // The key was pressed for the script's one key command at tick 36 and is no longer held four
    // ticks later.
    EXPECT_EQ(p["zHeld"], false);
    EXPECT_EQ(p["stick"], eng::Json({0.5, -0.5}));
    EXPECT_EQ(d[1]["texts"]["Label"], "taps 3");

    // The run stops where the script ends; --dump adds the final state.
    EXPECT_EQ(d[2]["tick"], 41);
    EXPECT_EQ(d[2]["fields"]["Probe"]["stick"], eng::Json({0.0, 0.0}));
    EXPECT_EQ(d[2]["dumps"], 3);
}

// Runs with equal seeds are compared on the whole of stdout, so anything unstable in a dump fails
// here. For the other seed the objects list is enough, as the walker's position is what the seed
// moves.
TEST_F(AppRunner, SameSeedSameBytesOtherSeedOtherPath) {
    std::string s = file("s.txt", kScript);
    Result a = run({"--headless", "--script", s, "--dump", "--seed", "3"});
    Result b = run({"--headless", "--script", s, "--dump", "--seed", "3"});
    Result c = run({"--headless", "--script", s, "--dump", "--seed", "4"});
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.dumps().back()["objects"], c.dumps().back()["objects"]);
}

// The limit of 35 falls after the first dump at tick 30 and before the second at 40, so one
// scripted dump and the final one remain.
TEST_F(AppRunner, TimeLimitsCutTheScript) {
    std::string s = file("s.txt", kScript);
    Result r = run({"--headless", "--script", s, "--dump", "--frames", "35"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    // The final dump still comes when the limit cuts the script, and it shows the tick at which
    // the run was cut.
    EXPECT_EQ(d[1]["tick"], 35);
    // Tick 35 itself runs (the button's release), nothing after it.
    EXPECT_EQ(d[1]["fields"]["Probe"]["clicks"], 1);
    EXPECT_EQ(d[1]["fields"]["Probe"]["tapTicks"], eng::Json({31, 32}));
    EXPECT_TRUE(d[1]["fields"]["Probe"]["zTicks"].empty());
}

// One second is 60 ticks. With neither a script nor a limit, a headless run has nothing to wait
// for and dumps the scene at tick 0.
TEST_F(AppRunner, WithoutScriptRunsToTheLimitOrStopsAtOnce) {
    Result r = run({"--headless", "--seconds", "1", "--dump", "--scene", "0"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.dumps().at(0)["tick"], 60);
    r = run({"--headless", "--dump", "--scene", "Empty"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.dumps().at(0)["tick"], 0);
    EXPECT_EQ(r.dumps().at(0)["index"], -1);
}

// The replay gets neither the script nor the prefs as arguments, and its host is new. Equal final
// states thus show that the record itself carries the seed, the scene, the prefs, the input and
// the end tick: without the prefs, start would be -1 instead of 5.
TEST_F(AppRunner, RecordThenReplayEndsInTheSameState) {
    std::string rec = path("run.hbr");
    Result a = run({"--headless", "--script", file("s.txt", kScript), "--seed", "7", "--record", rec, "--dump"});
    ASSERT_EQ(a.code, 0) << a.err;
    std::ifstream in(rec);
    std::string first;
    std::getline(in, first);
    eng::Json header = eng::Json::parse(first);
    EXPECT_EQ(header["format"], "heartbox-replay");
    EXPECT_EQ(header["version"], 1);
    EXPECT_EQ(header["seed"], 7);
    EXPECT_EQ(header["scene"], "Probe");
    EXPECT_FALSE(header["build"].get<std::string>().empty());

    Result b = run({"--headless", "--replay", rec, "--dump"});
    ASSERT_EQ(b.code, 0) << b.err;
    // Dump commands are not played back, so the replay prints just the final dump that --dump asks
    // for.
    ASSERT_EQ(b.dumps().size(), 1u);
    eng::Json last = a.dumps().back(), replayed = b.dumps().back();
    // The recorded run ends on its third dump and the replay on its first. This counter is the one
    // field that may differ, so it goes before the texts are compared.
    last.erase("dumps");
    replayed.erase("dumps");
    EXPECT_EQ(replayed.dump(), last.dump());

    // The header alone says which run it was.
    for (const char* opt : {"--seed", "--scene"}) {
        // The value 0 would be accepted by either option on its own, so the refusal can come just
        // from the combination with --replay.
        Result c = run({"--headless", "--replay", rec, "--dump", opt, "0"});
        EXPECT_EQ(c.code, 2);
        EXPECT_NE(c.err.find(std::string("--replay and ") + opt + " cannot be used together"), std::string::npos)
            << c.err;
        EXPECT_TRUE(c.out.empty());
    }
}

// A disk that takes nothing: every durable replace fails as a full one would.
class FullDisk : public eng::Platform {
public:
    std::string replaceFile(const std::string&, const std::string&) override { return "write failed: No space left on device"; }
    void syncFolder(const std::string&) override {}
    std::unique_ptr<eng::FileLock> lockFile(const std::string&, bool& busy, std::string&) override {
        busy = false;
        return nullptr;
    }
    bool openUrl(const std::string&) override { return false; }
};

TEST_F(AppRunner, ARecordOrScreenshotThatCannotBeWrittenWholeExitsOneNamingIt) {
    // The engine is given a pointer to this local object, so it has to be reset before the object
    // goes out of scope. Resetting it right after the two runs also keeps the failing disk away
    // from later tests.
    FullDisk full;
    eng::setPlatform(&full);
    const std::string rec = path("run.hbr"), shot = path("shot.png");
    Result r = run({"--headless", "--frames", "5", "--record", rec});
    Result s = run({"--headless", "--frames", "5", "--screenshot", shot});
    eng::setPlatform(nullptr);
    // A failed write exits with 1, whereas bad arguments or input files exit with 2 in the other
    // tests.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write the record " + rec + ": write failed: No space left"), std::string::npos) << r.err;
    EXPECT_EQ(s.code, 1);
    EXPECT_NE(s.err.find("cannot write the screenshot " + shot + ": write failed"), std::string::npos) << s.err;
    // Nothing cut is left behind, not even the picture's own draft.
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

// The oversized inputs are made of lines that are valid by themselves, with ticks that rise, so
// size is the only reason to refuse them. Cases with an empty why are the counterpart: small files
// of the same kind that must run.
TEST_F(AppRunner, ScriptsAndReplaysPastTheirCapsAreRefusedUnread) {
    const std::string header = std::string("{\"format\":\"heartbox-replay\",\"version\":1,\"seed\":1,\"scene\":\"Probe\"}\n");
    std::string manyTaps;
    while (manyTaps.size() <= app::kMaxScriptBytes) manyTaps += "frames 1\n";
    std::string bigReplay = header;
    // Ticks count up because a repeated one would be an error of its own and hide the size check.
    for (uint64_t t = 1; bigReplay.size() <= app::kMaxReplayBytes; ++t)
        bigReplay += "{\"tick\":" + std::to_string(t) + ",\"events\":[[\"tap\"]]}\n";
    struct Case {
        const char* option;
        std::string text, why;
    } cases[] = {
        {"--script", manyTaps, "larger than 1 MB, the most a script may be"},
        {"--script", "wait 0.1\nclick " + std::string(app::kMaxLineBytes, 'x') + "\n",
         ":2: line longer than 64 KB"},
        {"--script", "frames 1\n", ""},
        {"--replay", bigReplay, "larger than 8 MB, the most a replay may be"},
        {"--replay", header + "{\"tick\":1,\"events\":[" + std::string(app::kMaxLineBytes, '[') + "\n",
         ":2: line longer than 64 KB"},
        {"--replay", std::string(app::kMaxLineBytes + 1, '['), ":1: line longer than 64 KB"},
        {"--replay", header + "{\"tick\":1,\"events\":[[\"tap\"]]}\n", ""},
    };
    for (const Case& c : cases) {
        // All cases share one file name, which is fine since file() replaces the content before
        // the run reads it.
        Result r = run({"--headless", c.option, file("input", c.text)});
        if (c.why.empty()) {
            EXPECT_EQ(r.code, 0) << r.err;
            continue;
        }
        EXPECT_EQ(r.code, 2) << c.why;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        // The overlong lines hold 64 KB, so this bound fails if a message echoes the line it
        // complains about.
        EXPECT_LT(r.err.size(), 400u);
    }
    std::ostringstream help, none;
    TestHost host;
    app::runProgram({"--help"}, host, help, none);
    EXPECT_NE(help.str().find("at most 1 MB"), std::string::npos);
    EXPECT_NE(help.str().find("at most 8 MB"), std::string::npos);
}

// A host whose first scene has a button that leaves it.
class LeavingHost : public TestHost {
public:
    void registerScenes(eng::SceneRegistry& reg) override {
        // The base scenes come first because the button of the new one loads Empty, which the base
        // registers.
        TestHost::registerScenes(reg);
        reg.add(-1, "Door", [](eng::World& w) {
            auto& go = w.create("Out");
            go.transform.localPosition = {100, 50};
            go.add<eng::UIRect>().size = {40, 20};
            go.add<eng::Button>().onClick = [] { eng::world().loadScene("Empty"); };
        });
    }
};

// The same click is played twice, without and with the stay command. Three frames leave room for
// the press, the release that fires the button, and one tick more.
TEST_F(AppRunner, StayKeepsTheSceneTheInputWouldLeave) {
    for (bool stay : {false, true}) {
        LeavingHost host;
        std::ostringstream out, err;
        const std::string script = std::string(stay ? "stay\n" : "") + "click Out\nframes 3\ndump\n";
        // The log is shared by the process, so lines from an earlier run have to go before this
        // run's are counted.
        eng::debugLog().clear();
        int code = app::runProgram({"--headless", "--scene", "Door", "--script", file("s.txt", script)}, host, out, err);
        ASSERT_EQ(code, 0) << err.str();
        // There is no --dump here, so the script's one dump is all of stdout and can be parsed in
        // one piece.
        eng::Json d = eng::Json::parse(out.str());
        EXPECT_EQ(d["scene"], stay ? "Door" : "Empty");
        int said = 0;
        // Adds one for a line that starts with the text. The count is checked as well as the
        // presence, so a message repeated on each tick would fail.
        for (const std::string& l : eng::debugLog().lines()) said += l.find("stay: Empty was loaded") == 0;
        EXPECT_EQ(said, stay ? 1 : 0);
    }
    app::Script s;
    std::string e;
    EXPECT_FALSE(app::parseScript("stay Door\n", "t", s, e));
    EXPECT_NE(e.find("stay takes no argument"), std::string::npos) << e;
}

// Covers four ways for outside text to reach an error message: an object name, an unknown command,
// a scene name and an unknown option. The control bytes must come out as visible text such as
// \x1b, not be dropped, so the reader can still see what was in the file.
TEST_F(AppRunner, ControlBytesFromFilesNeverReachTheTerminal) {
    const std::string esc = "\x1b]0;owned\x07\x1b[2J";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--headless", "--script", file("s.txt", "wait 0.1\nclick " + esc + "\n")},
          std::vector<std::string>{"--headless", "--script", file("t.txt", "bogus" + esc + "\n")},
          std::vector<std::string>{"--headless", "--scene", esc},
          std::vector<std::string>{"--headless", "--warp" + esc}}) {
        Result r = run(args);
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\x07'), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("\\x1b"), std::string::npos) << r.err;
    }
}

// A stored font is a setting, so a bad one costs a log line and the run goes on with code 0. The
// same kinds of path given with --font are refused with code 2 in a later test.
TEST_F(AppRunner, AStoredFontThatCannotBeUsedFallsBackToTheDefaultWithOneLine) {
    const std::string fifo = path("fifo");
    // Opening a fifo for reading blocks until someone writes to it. A font loader that opens the
    // path without checking its type first would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& bad : {path("missing.ttf"), std::string("/etc/passwd"), fifo, dir_.string()}) {
        TestHost host;
        host.font = bad;
        eng::debugLog().clear();
        std::ostringstream out, err;
        int code = app::runProgram({"--headless", "--frames", "2", "--screenshot", path("shot.png")}, host, out, err);
        EXPECT_EQ(code, 0) << bad << ": " << err.str();
        int lines = 0;
        for (const std::string& l : eng::debugLog().lines())
            lines += l.find("The stored font ") == 0 && l.find("using the default font") != std::string::npos;
        // Exactly one line per run, so the fallback must not be reported again on later frames.
        EXPECT_EQ(lines, 1) << bad;
    }
}

// A file may be overwritten when it is empty or, for a record, when it already holds a replay.
// Other content is left as it was and the run exits with 2. The extension does not decide:
// notes.png holds plain text and is refused.
TEST_F(AppRunner, ARecordOrScreenshotReplacesOnlyItsOwnKindOfFile) {
    const std::string precious = "my notes\n";
    struct Case {
        std::string option, name, bytes;
        int code;
    } cases[] = {
        {"--record", "notes.txt", precious, 2},
        {"--record", "old.hbr", "{\"format\":\"heartbox-replay\",\"version\":1}\n{\"end\":1}\n", 0},
        {"--record", "empty.hbr", "", 0},
        {"--screenshot", "notes.png", precious, 2},
        {"--screenshot", "empty.png", "", 0},
    };
    for (const Case& c : cases) {
        const std::string p = file(c.name, c.bytes);
        Result r = run({"--headless", "--frames", "3", c.option, p});
        EXPECT_EQ(r.code, c.code) << c.option << " " << c.name << ": " << r.err;
        std::ifstream in(p, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), {});
        if (c.code == 2) {
            EXPECT_NE(r.err.find("not replacing it"), std::string::npos) << r.err;
            EXPECT_EQ(now, c.bytes);
        } else {
            EXPECT_NE(now, c.bytes);
        }
    }
    // A screenshot over an earlier one is fine.
    Result again = run({"--headless", "--frames", "3", "--screenshot", path("empty.png")});
    EXPECT_EQ(again.code, 0) << again.err;
}

// Differing builds give a warning, not an error: the replay still runs to the same last tick. The
// first replay checks the other side, that a record from the same build prints nothing at all.
TEST_F(AppRunner, AReplayFromAnotherBuildPlaysWithAWarning) {
    std::string rec = path("run.hbr");
    Result a = run({"--headless", "--script", file("s.txt", kScript), "--record", rec, "--dump"});
    ASSERT_EQ(a.code, 0) << a.err;
    Result same = run({"--headless", "--replay", rec});
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.err, "");

    std::ifstream in(rec);
    std::string header, rest, line;
    std::getline(in, header);
    while (std::getline(in, line)) rest += line + "\n";
    eng::Json h = eng::Json::parse(header);
    // Only the build field changes and the tick lines are copied as they are, so the warning
    // cannot have another cause.
    h["build"] = "0123abc";
    std::string other = file("other.hbr", h.dump() + "\n" + rest);
    Result b = run({"--headless", "--replay", other, "--dump"});
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(b.err, "heartbox: warning: " + other + " was recorded by build 0123abc, this is build " +
                         app::buildId() + "; it may not play the same\n");
    EXPECT_EQ(b.dumps().back()["tick"], a.dumps().back()["tick"]);
}

TEST_F(AppRunner, BadFilesAndNumbersInThemExitTwoNamingTheProblem) {
    // Left without its closing brace, so a case can either add prefs or close the header at once.
    const std::string head = R"({"format":"heartbox-replay","version":1,"build":"b","seed":1,"scene":"Probe")";
    struct Case {
        std::vector<std::string> args;
        std::string message;  // the start of stderr
    };
    const std::string d = dir_.string();
    // A folder with a picture's name, for the case where the type of the path and not its
    // extension must decide.
    std::filesystem::create_directories(dir_ / "s.png");
    // The numbers sit just outside what they are stored in. 4294967298 is 2 to the 32nd plus 2 and
    // would turn into 2 if cut to 32 bits, -2147483649 is one below the smallest int, and 1e39 is
    // beyond a float. The files are all written while this table is built, before the first run,
    // so each needs a name of its own.
    const Case cases[] = {
        {{"--script", d}, d + ": not a regular file, cannot read it as a script"},
        {{"--replay", d}, d + ": not a regular file, cannot read it as a replay"},
        {{"--replay", file("pref.hbr", head + R"(,"prefs":[["int","Rus",4294967298]]})" "\n")},
         path("pref.hbr") + ":1: the replay header's pref Rus = 4294967298 is out of range"},
        {{"--replay", file("neg.hbr", head + R"(,"prefs":[["int","Rus",-2147483649]]})" "\n")},
         path("neg.hbr") + ":1: the replay header's pref Rus = -2147483649 is out of range"},
        {{"--replay", file("nan.hbr", head + "}\n" R"({"tick":3,"events":[["stick",1e39,0]]})" "\n")},
         path("nan.hbr") + ":2: bad event list: stick position out of range (-1 to 1)"},
        {{"--replay", file("far.hbr", head + "}\n" R"({"tick":3,"events":[["down",5,-3e6]]})" "\n")},
         path("far.hbr") + ":2: bad event list: down position out of range (-1000000 to 1000000)"},
        {{"--replay", file("end.hbr", head + "}\n" R"({"end":18446744073709551615})" "\n")},
         path("end.hbr") + ":2: the end tick is over the limit of 60000000"},
        {{"--replay", file("tick.hbr", head + "}\n" R"({"tick":60000001,"events":[["tap"]]})" "\n")},
         path("tick.hbr") + ":2: tick 60000001 is over the limit of 60000000"},
        {{"--font", path("none.ttf")}, "heartbox: --font " + path("none.ttf") + ": no such file"},
        {{"--font", d}, "heartbox: --font " + d + ": not a regular file"},
        {{"--font", file("notafont.png", "\x89PNG\r\n")},
         "heartbox: --font " + path("notafont.png") + ": not a TrueType or OpenType font"},
        {{"--record", d}, "heartbox: --record " + d + ": a folder, not a file"},
        {{"--screenshot", path("s.png")}, "heartbox: --screenshot " + path("s.png") + ": a folder, not a file"},
        {{"--script", "/dev/zero"}, "/dev/zero: not a regular file, cannot read it as a script"},
        {{"--record", path("no/r.hbr")}, "heartbox: --record " + path("no/r.hbr") + ": no folder " + path("no") +
                                             " to write it in"},
        {{"--screenshot", path("no/s.png")}, "heartbox: --screenshot " + path("no/s.png") + ": no folder " +
                                                 path("no") + " to write it in"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--dump"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = run(args);
        EXPECT_EQ(r.code, 2) << c.message;
        // Finding the text at position 0 makes this a check of how stderr starts, so a case need
        // not spell out what follows.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << "got: " << r.err;
        // Although --dump is given, stdout stays empty: a refused input prints no state.
        EXPECT_TRUE(r.out.empty()) << c.message;
    }
}

TEST_F(AppRunner, AHugeClickNameIsEchoedCut) {
    // With the six characters of the command in front, the line stays four bytes under the cap. It
    // therefore passes the length check and fails later, when the object is looked up.
    std::string name(app::kMaxLineBytes - 10, 'n');  // as long as a line may be
    std::string s = file("click.txt", "click " + name + "\n");
    Result r = run({"--headless", "--script", s});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err.rfind(s + ":1: no active object named nnnn", 0), 0u);
    // The path is part of the message and varies in length, so the bound is set relative to it.
    EXPECT_LT(r.err.size(), s.size() + 200);
}

TEST_F(AppRunner, BadReplayHeadersFailCleanly) {
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {"", ":1: empty file, not a heartbox replay"},
        {"hello\n", ":1: not a heartbox replay"},
        {R"({"format":"other","version":1,"seed":1,"scene":"Probe"})" "\n", ":1: not a heartbox replay"},
        {R"({"format":"heartbox-replay","version":2,"seed":1,"scene":"Probe"})" "\n",
         ":1: replay version 2 is not supported (this build reads version 1)"},
        {R"({"format":"heartbox-replay","version":1,"scene":"Probe"})" "\n", ":1: the replay header has no seed"},
        {R"({"format":"heartbox-replay","version":1,"seed":1,"scene":"Probe"})" "\n" R"({"tick":3,"events":[["jump"]]})"
         "\n",
         ":2: bad event list"},
    };
    for (const Case& c : cases) {
        std::string f = file("bad.hbr", c.text);
        Result r = run({"--headless", "--replay", f, "--dump"});
        EXPECT_EQ(r.code, 2) << c.text;
        EXPECT_EQ(r.err.rfind(f + c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_TRUE(r.out.empty());
    }
    Result r = run({"--headless", "--replay", path("missing.hbr")});
    EXPECT_EQ(r.code, 2);
    // A missing file has no line to blame, so the message carries the path alone.
    EXPECT_EQ(r.err, path("missing.hbr") + ": cannot read the replay\n");
}

TEST_F(AppRunner, ClickOnAMissingObjectStopsWithTheLine) {
    std::string s = file("click.txt", "wait 0.1\nclick Go\nframes 2\n# hidden\nclick Hidden\nframes 1\n");
    Result r = run({"--headless", "--script", s, "--dump"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, s + ":5: no active object named Hidden\n");
    EXPECT_TRUE(r.out.empty());
}

TEST_F(AppRunner, BadScriptAndBadSceneExitTwo) {
    std::string s = file("bad.txt", "wait 1\n\nwarp 3\n");
    Result r = run({"--headless", "--script", s});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, s + ":3: unknown command 'warp'\n");

    // One name and one number that no scene has. Both get the same message, which lists the
    // numbered scene with its index and the other by name.
    for (const char* scene : {"Nowhere", "7"}) {
        r = run({"--headless", "--scene", scene});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, std::string("heartbox: unknown scene '") + scene + "' (known: 0 Probe, Empty)\n");
    }
    r = run({"--headless", "--frames", "x"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--frames: 'x' is not a whole number"), std::string::npos);
}

TEST_F(AppRunner, HelpPrintsUsage) {
    Result r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--screenshot FILE.png"), std::string::npos);
    EXPECT_NE(r.out.find("--replay FILE"), std::string::npos);
}

}  // namespace

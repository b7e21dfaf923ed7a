// Whole runs of the first boss's battle as the game ships it (real attacks),
// through the program's runner and scripts: what a player's presses do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/log.h"
#include "game/frontend/prefs.h"
#include "game/game.h"
#include "game/text.h"
#include "tests/support/scenario.h"

namespace {

class GameHost : public app::Host {
public:
    void init(const app::Options& opt) override {
        game::Config cfg;
        cfg.dataDir = opt.dataDir;
        cfg.adsProvider = opt.ads;
        cfg.debug = opt.debug;
        game::init(cfg);
    }
    void registerScenes(eng::SceneRegistry& reg) override { game::registerScenes(reg); }
    std::string defaultScene() override { return game::defaultScene(); }
    void setPref(const std::string& key, int value) override { game::prefs().SetInt(key, value); }
    void setPref(const std::string& key, const std::string& value) override { game::prefs().SetString(key, value); }
    void dumpExtra(eng::Json& out) override { game::dumpExtra(out); }
};

class PlayerScenario : public testing_support::ScenarioTest {
protected:
    PlayerScenario() : ScenarioTest("player") {}
    void SetUp() override {
        eng::debugLog().echo = false;
        ScenarioTest::SetUp();
    }
    std::vector<eng::Json> run(const std::string& script, std::vector<std::string> extra = {}) {
        GameHost host;
        std::vector<std::string> args = {"--headless", "--scene", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runScript(host, args, script);
    }
};

const eng::Json& ctl(const eng::Json& d) { return d["fields"]["GlobalController"]; }

bool hasObject(const eng::Json& d, const std::string& name) {
    for (auto& o : d["objects"])
        if (o["name"] == name) return true;
    return false;
}

// FIGHT, a tap on the bar, then taps through the boss line into its attack.
const char* kTurn =
    "click FIGHT\nwait 0.9\ntap\nwait 6\ntap\nwait 0.5\ntap\nwait 4\ntap\nwait 0.5\ntap\nwait 0.3\ntap\n";

// On hard a heart that never moves is lost to the herons of the second
// attack (at its height, one every 1.2 seconds); no tap comes after the one
// that starts that attack.
std::string lostOnPurpose() {
    std::string s = "pref int Df 2\nwait 1\n";
    s += kTurn;
    s += "wait 24\n";
    s += "click FIGHT\nwait 0.9\ntap\nwait 4.5\ntap\nwait 16\n";
    return s;
}

TEST_F(PlayerScenario, TheDefeatScreenTypesOneLineOnceWhileTheAttackRunsOn) {
    std::string s = lostOnPurpose() + "dump\n";
    // The attack goes on behind the screen; the player taps now and then.
    for (int i = 0; i < 16; ++i) s += (i % 5 == 4 ? "tap\n" : "") + std::string("wait 0.5\ndump\n");
    std::vector<eng::Json> d = run(s, {"--ads", "none"});
    ASSERT_GE(d.size(), 17u);
    ASSERT_EQ(ctl(d[0])["IsGameOver"], true) << "the run was meant to be lost by now";
    EXPECT_EQ(ctl(d[0])["Hp"], 1);
    const std::string line = d.back()["texts"]["NewQwote"];
    const std::vector<std::string> notes = game::textList("story_boss1", "death_ru");
    EXPECT_NE(std::find(notes.begin(), notes.end(), line), notes.end()) << line;
    size_t shown = 0;
    int endSounds = 0;
    for (const eng::Json& x : d) {
        if (&x != &d[0])
            for (int snd : x["sounds"]) endSounds += snd == 7;
        const std::string now = x["texts"].value("NewQwote", "");
        EXPECT_EQ(line.rfind(now, 0), 0u) << "only ever a beginning of the one line: " << now;
        EXPECT_GE(now.size(), shown) << "never typed again from the start";
        shown = now.size();
        EXPECT_FALSE(hasObject(x, "heart")) << "nothing can hit a heart that is gone";
        EXPECT_EQ(ctl(x)["Hp"], 1);
    }
    EXPECT_EQ(shown, line.size()) << "typed to its end";
    EXPECT_LE(endSounds, 2) << "one line ends once (its last two steps)";
    EXPECT_EQ(d.back()["texts"].value("DialogText", ""), "") << "no boss line on the defeat screen";
}

TEST_F(PlayerScenario, PressesOnTheDefeatButtonsAreNoTapsTowardTheVideo) {
    // Pressed, then slid off before the release: each press is the button's,
    // and the button does not fire.
    auto pressOff = [](float x) {
        std::string xs = std::to_string(x);
        return "down " + xs + " 60\nframes 1\nmove 320 250\nframes 1\nup 320 250\nframes 2\n";
    };
    std::string s = lostOnPurpose() + "wait 3\n";
    for (int i = 0; i < 3; ++i) s += pressOff(220) + pressOff(420);
    s += "wait 1\ndump\ntap\nframes 2\ntap\nframes 2\ndump\ntap\nframes 5\ndump\n";
    std::vector<eng::Json> d = run(s, {"--ads", "intermission"});
    ASSERT_EQ(d.size(), 4u);
    ASSERT_EQ(ctl(d[0])["IsGameOver"], true);
    EXPECT_EQ(d[0]["scene"], "Vurdalak");
    EXPECT_FALSE(d[0]["prefs"].contains("DC")) << "six presses on the buttons counted nothing";
    EXPECT_FALSE(d[0]["texts"].contains("IntermissionTitle"));
    EXPECT_EQ(d[1]["prefs"]["DC"], 2) << "taps on the screen itself still count";
    EXPECT_EQ(d[2]["prefs"]["DC"], -1) << "the third tap brings the video";
    EXPECT_TRUE(d[2]["texts"].contains("IntermissionTitle"));
}

TEST_F(PlayerScenario, PauseDuringTheLastFightNeitherStopsTheBarNorKillsTheBoss) {
    std::string s = "wait 1\n";
    for (int i = 0; i < 16; ++i) s += "click BetaSkip\nframes 2\n";  // to the turn where FIGHT ends the boss
    s += "dump\nclick FIGHT\nwait 0.5\nclick Pause\nframes 3\ndump\nclick Resume\nwait 4\ndump\n";
    std::vector<eng::Json> d = run(s, {"--debug"});
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(ctl(d[0])["AttNum"], 15);
    const eng::Json& paused = d[1];
    EXPECT_EQ(paused["fields"]["PauseOverlay"]["Paused"], true);
    EXPECT_EQ(paused["timeScale"], 0.0);
    ASSERT_TRUE(paused["fields"].contains("DmgCherta")) << "the bar still runs";
    EXPECT_LT(paused["fields"]["DmgCherta"]["speed"].get<double>(), 0) << "not stopped by the press";
    EXPECT_EQ(paused["fields"]["Ending"]["enabled"], false);
    // Resumed, the bar runs off the far end: a miss, and the boss lives on.
    EXPECT_EQ(ctl(d[2])["AttNum"], 15);
    EXPECT_EQ(d[2]["fields"]["Ending"]["enabled"], false);
    EXPECT_FALSE(d[2]["prefs"].contains("Ek"));
    EXPECT_TRUE(d[2]["achievements"].empty());
}

TEST_F(PlayerScenario, TheSoundIconDoesNotAdvanceABossLine) {
    std::vector<eng::Json> d = run(
        "wait 1\nclick FIGHT\nwait 0.9\ntap\nwait 6\ndump\n"
        "click Zvuk\nframes 3\ndump\nclick Zvuk\nframes 3\ndump\n"
        "tap\nframes 3\ndump\n");
    ASSERT_EQ(d.size(), 5u);  // and the final state
    const std::string line = d[0]["texts"]["DialogText"];
    EXPECT_EQ(ctl(d[0])["couter"], 1) << "the opening line is typed whole";
    for (size_t i : {size_t(1), size_t(2)}) {
        EXPECT_EQ(d[i]["texts"]["DialogText"], line) << i;
        EXPECT_EQ(ctl(d[i])["couter"], 1) << i;
        EXPECT_EQ(ctl(d[i])["TwoStrings"], true) << "the second part still waits";
    }
    EXPECT_EQ(d[1]["prefs"]["Snd"], 0);
    EXPECT_EQ(d[2]["prefs"]["Snd"], 1);
    EXPECT_NE(d[3]["texts"]["DialogText"], line) << "a tap on the screen does move on";
    EXPECT_EQ(ctl(d[3])["TwoStrings"], false);
}

}  // namespace

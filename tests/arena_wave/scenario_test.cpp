// Whole runs of the wave arena through the program's own runner and script.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/runner.h"
#include "game/arena/wave/wave_table.h"
#include "game/frontend/prefs.h"
#include "game/game.h"
#include "game/text.h"
#include "app/game_host.h"
#include "tests/arena_wave/wave_fixture.h"
#include "tests/support/scenario.h"

namespace {

// The program's own game host, so these runs are the game as players start it.
using GameHost = app::GameHost;

class WaveScenario : public testing_support::ScenarioTest {
protected:
    WaveScenario() : ScenarioTest("wave") {}
    std::vector<eng::Json> run(const std::string& script, const std::string& scene = "WaveArena") {
        GameHost host;
        return runScript(host, {"--headless", "--debug", "--seed", "21", "--scene", scene}, script);
    }
};

// Countdown, then the wave is skipped through the debug panel: `n` waves.
std::string skipWaves(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += "wait 7.2\nclick BetaSkip\n";
    return s;
}

// The class of the attack that attack number `n` runs, as the scene adds it.
std::string attackClass(int n) {
    wave_support::WaveScene s(-1);  // the scene's own attacks
    return s.ac->Attacks[size_t(game::AttController::tableNumber(n))]->typeName();
}

bool has(const eng::Json& list, const std::string& id) {
    for (const auto& v : list)
        if (v == id) return true;
    return false;
}

}  // namespace

TEST_F(WaveScenario, TwentyWavesTheQuizAndOnIntoTheEndlessPhase) {
    const std::string toQuiz = "pref int Rus 0\npref int Snd 0\n" + skipWaves(14) + "wait 7.2\ndump\n";
    std::vector<eng::Json> first = run(toQuiz);
    ASSERT_EQ(first.size(), 2u);
    const eng::Json& quiz = first[0]["fields"]["BonusRaund"];
    ASSERT_EQ(quiz["enabled"], true);
    EXPECT_EQ(first[0]["fields"]["AttController"]["AttNum"], 15);
    EXPECT_EQ(first[0]["texts"]["CounterAttack"], "Attack - 15");
    EXPECT_TRUE(has(first[0]["achievements"], "achievement_10_lvl"));
    EXPECT_TRUE(has(first[0]["achievements"], "achievement_15_lvl"));
    const int right = quiz["TrueAnswer"][size_t(quiz["Qnum"].get<int>())].get<int>();
    const int points = first[0]["fields"]["ScoreContrl"]["Point"].get<int>();

    // The same run again, now steering into the right answer's corner, then
    // on through the fixed waves left into the endless cycle's second slot,
    // and once round the cycle.
    const int fixed = game::waveFixedCount(), cycle = game::waveEndlessCycleLength();
    const char* corner[4] = {"stick -1 1\n", "stick 1 1\n", "stick -1 -1\n", "stick 1 -1\n"};
    std::string script = toQuiz + corner[right - 1] + "wait 2.5\nstick 0 0\ndump\nclick BetaSkip\n" +
                         skipWaves(fixed - 14) + "wait 7.2\ndump\n" + skipWaves(cycle) + "wait 7.2\ndump\n";
    std::vector<eng::Json> dumps = run(script);
    ASSERT_EQ(dumps.size(), 5u);
    const eng::Json& answered = dumps[1];
    EXPECT_GE(answered["fields"]["BonusRaund"]["GlobIter"].get<int>(), 1);
    EXPECT_GE(answered["fields"]["ScoreContrl"]["Point"].get<int>(), points + 400);
    EXPECT_TRUE(has(answered["achievements"], "achievement_fan"));

    // The endless phase's second slot (attack number 21 after 20 fixed
    // waves), BlasterV2 once more.
    ASSERT_EQ(game::waveEndlessAttack(1), 17);
    const eng::Json& endless = dumps[2];
    EXPECT_EQ(endless["fields"]["AttController"]["AttNum"], fixed + 2);
    EXPECT_EQ(endless["fields"]["BlasterV2"]["enabled"], true);
    EXPECT_EQ(endless["fields"]["BlasterV2"]["Iter"], 1);
    EXPECT_EQ(endless["fields"]["MegaFork"]["Iter"], 2);
    EXPECT_TRUE(has(endless["achievements"], "achievement_20_lvl"));
    EXPECT_EQ(endless["texts"].count("CostBonus"), 0u);  // no shop from 20 on
    // Once round the cycle (attack number 26 after 20 fixed waves): MegaFork's
    // third visit is the next one.
    EXPECT_EQ(dumps[3]["fields"]["AttController"]["AttNum"], fixed + 2 + cycle);
    EXPECT_EQ(dumps[3]["fields"]["BlasterV2"]["enabled"], true);
    EXPECT_EQ(dumps[3]["fields"]["BlasterV2"]["Iter"], 2);
}

TEST_F(WaveScenario, ADefeatStoresTheScoreAndTheMenuShowsIt) {
    // Rings of planes from wave 19 on, stood still until the heart gives in;
    // then back to the menu.
    std::vector<eng::Json> dumps = run("pref int Rus 0\npref int Was 1\npref int Snd 0\n" + skipWaves(18) +
                                       "wait 200\ndump\nclick ToMenu\nwait 1\nclick Records\nwait 0.5\ndump\n");
    ASSERT_EQ(dumps.size(), 3u);
    const eng::Json& over = dumps[0];
    ASSERT_EQ(over["scene"], "WaveArena");
    ASSERT_EQ(over["fields"]["NewArenaContr"]["IsGameOver"], true);
    const int score = over["fields"]["ScoreContrl"]["Point"].get<int>();
    ASSERT_GT(score, 0);
    EXPECT_EQ(over["prefs"]["RNS"], score);
    EXPECT_EQ(over["texts"]["Record"], "Record: " + std::to_string(score));
    EXPECT_EQ(over["scores"]["leaderboard_top_drelin_nsw_score"][0], score);
    const eng::Json& menu = dumps[1];
    EXPECT_EQ(menu["scene"], "SampleScene");
    EXPECT_NE(menu["texts"]["RecordVish2"].get<std::string>().find(std::to_string(score)), std::string::npos);
}

// Beaten in the finale (attack number 19, the twentieth wave); its attack
// ends behind the defeat screen (the debug skip stands for the attack running
// out); the revive takes the run on through a countdown into the next wave.
TEST_F(WaveScenario, AReviveAfterTheWaveEndedGoesOnToTheNextWave) {
    std::vector<eng::Json> d = run("pref int Rus 0\npref int Was 1\npref int Snd 0\n" + skipWaves(18) +
                                   "wait 200\ndump\nclick BetaSkip\nwait 2\ndump\nclick Revive\nwait 1\ndump\n"
                                   "wait 14\ndump\n");
    ASSERT_EQ(d.size(), 5u);
    ASSERT_EQ(d[0]["fields"]["NewArenaContr"]["IsGameOver"], true);
    ASSERT_EQ(d[0]["fields"]["AttController"]["AttNum"], 20);
    ASSERT_EQ(d[0]["fields"]["FinaleBlaster"]["enabled"], true);
    // The attack is over, and nothing counts down behind the screen.
    EXPECT_EQ(d[1]["fields"]["FinaleBlaster"]["enabled"], false);
    EXPECT_EQ(d[1]["fields"]["NewArenaContr"]["TimreBeforeAttack"], 7);
    // Revived: the countdown to the next wave is under way at once.
    const eng::Json& revived = d[2];
    EXPECT_EQ(revived["fields"]["NewArenaContr"]["IsGameOver"], false);
    EXPECT_EQ(revived["texts"]["CounterAttack"], "Attack - 21");
    EXPECT_EQ(revived["texts"]["Timer"], "6");
    // And that wave runs: attack number 20 (after 20 fixed waves the endless
    // phase's fork, MegaFork).
    const eng::Json& next = d[3];
    EXPECT_EQ(next["fields"]["AttController"]["AttNum"], 21);
    EXPECT_EQ(next["fields"][attackClass(20)]["enabled"], true);
    EXPECT_EQ(next["texts"].count("Timer"), 0u);
}

TEST_F(WaveScenario, TheMenusPlayWaveButtonOpensIt) {
    std::vector<eng::Json> dumps = run("pref int Was 1\nwait 0.5\nclick PlayWave\nwait 1.5\ndump\n", "SampleScene");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["scene"], "WaveArena");
    EXPECT_EQ(dumps[0]["index"], 4);
    EXPECT_EQ(dumps[0]["texts"]["Timer"], "5");
}

namespace {

// Arrow `dir` held for `ticks` ticks, as a player holding the key.
std::string hold(const char* dir, int ticks) {
    std::string s;
    for (int k = 0; k < ticks; ++k) s += std::string("key ") + dir + "\nframes 1\n";
    return s;
}

// Sweeping the box from side to side with A and D for `sweeps` sweeps of
// 2.5 s, with a dump after every fourth.
std::string sweeping(int sweeps) {
    std::string s;
    for (int k = 0; k < sweeps; ++k) {
        s += hold(k % 2 ? "a" : "d", 150);
        if (k % 4 == 3) s += "dump\n";
    }
    return s;
}

float heartX(const eng::Json& dump) {
    for (const auto& o : dump["objects"])
        if (o["name"] == "heart") return o["x"].get<float>();
    ADD_FAILURE() << "no heart in the dump";
    return 0;
}

bool hasCyrillic(const std::string& s) { return s.find_first_of("\xD0\xD1") != std::string::npos; }

}  // namespace

// No pointer and no stick: the keys steer through the countdown, the shop
// and the waves (the checkerboard is crossed by sweeping), Escape pauses, and
// after the defeat the arrows and Enter work its buttons. English throughout.
TEST_F(WaveScenario, KeyboardOnlyInEnglishUpToADefeatAndAgain) {
    std::vector<eng::Json> d = run("pref int Rus 0\npref int Was 1\npref int Snd 0\nwait 1\ndump\n" +
                                   hold("right", 30) + "dump\nkey escape\nwait 0.5\ndump\nkey escape\nwait 0.5\ndump\n" +
                                   sweeping(240) + "wait 6\ndump\nkey enter\nwait 0.2\ndump\nkey left\nwait 0.2\nkey enter\n" +
                                   "wait 1.5\ndump\n");
    ASSERT_GE(d.size(), 8u);
    EXPECT_GT(heartX(d[1]), heartX(d[0]) + 5);
    EXPECT_EQ(d[2]["texts"]["PauseTitle"], "Paused");
    EXPECT_EQ(d[2]["timeScale"].dump(), "2e-05");
    EXPECT_EQ(d[3]["timeScale"], 1);
    // Past the checkerboard (attack number 2) on the keys alone, then down.
    size_t over = 0;
    for (size_t k = 4; k < d.size() && !over; ++k)
        if (d[k]["fields"]["NewArenaContr"]["IsGameOver"] == true) over = k;
    ASSERT_GT(over, 0u) << "the sweeping heart was never beaten";
    EXPECT_GT(d[over]["fields"]["AttController"]["AttNum"].get<int>(), 3);
    for (size_t k = 0; k + 1 < d.size(); ++k)
        for (auto& [name, text] : d[k]["texts"].items()) {
            if (!text.is_string()) continue;
            EXPECT_FALSE(hasCyrillic(text.get<std::string>())) << name << ": " << text;
        }

    // The defeat screen: its line typed in English; Enter alone does nothing
    // (a confirm key pressed as the heart falls); Left from the middle
    // button, then Enter, is Restart.
    const eng::Json& screen = d[d.size() - 4];
    ASSERT_EQ(screen["fields"]["NewArenaContr"]["IsGameOver"], true);
    const auto& lines = game::lines("wave_arena", "defeat", game::Variant::english());
    EXPECT_NE(std::find(lines.begin(), lines.end(), screen["texts"]["Qwote"].get<std::string>()), lines.end())
        << screen["texts"]["Qwote"];
    EXPECT_EQ(d[d.size() - 3]["fields"]["NewArenaContr"]["IsGameOver"], true);
    EXPECT_EQ(d[d.size() - 3]["scene"], "WaveArena");
    const eng::Json& restarted = d[d.size() - 2];
    EXPECT_EQ(restarted["scene"], "WaveArena");
    EXPECT_EQ(restarted["fields"]["NewArenaContr"]["IsGameOver"], false);
    EXPECT_EQ(restarted["fields"]["NewArenaContr"]["Hp"], 48);
    EXPECT_EQ(restarted["timeScale"], 1);
    EXPECT_EQ(restarted["texts"]["CounterAttack"], "Attack - 1");
}

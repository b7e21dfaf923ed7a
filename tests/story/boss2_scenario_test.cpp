// Whole battles against the second boss through the program's own host and
// scene registry, played by script: hits at the timing bar's centre, the debug
// panel's heal through each attack and its skip past the turns a script cannot
// play (quizzes, exits, the shield), to the bad ending, the epilogue and the menu.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "engine/log.h"
#include "game/frontend/gpgs_ids.h"
#include "game/story/scene.h"
#include "tests/support/scenario.h"

namespace {

class Boss2Scenario : public testing_support::ScenarioTest {
protected:
    Boss2Scenario() : ScenarioTest("boss2") {}
    void SetUp() override {
        eng::debugLog().echo = false;
        ScenarioTest::SetUp();
    }
    std::vector<eng::Json> run(const std::string& script) {
        app::GameHost host;
        return runScript(host, {"--headless", "--ads", "none", "--debug", "--seed", "5", "--scene", "2"}, script);
    }
};

// Positions of the buttons a script presses by place (the names would fail
// once the battle's scene is gone).
const char* kFight = "tap 85 20\n";
const char* kHeal = "tap 40 326\n";
const char* kSkip = "tap 104 326\n";

// Every wait is followed by a dump, so a short scene such as the epilogue is seen.
std::string wait(double s) { return "wait " + std::to_string(s) + "\ndump\n"; }

// Through a boss line of one or two parts, then heals through the attack
// (every timed attack of these turns is over within 25 seconds).
std::string lineAndAttack() {
    std::string s;
    for (int i = 0; i < 4; ++i) s += "tap\n" + wait(1.2);
    for (int i = 0; i < 11; ++i) s += std::string(kHeal) + wait(2.5);
    return s;
}

// At the menu: skip `skips` turns, FIGHT, stop the bar at the field's centre.
std::string turn(int skips) {
    std::string s;
    for (int i = 0; i < skips; ++i) s += std::string(kSkip) + "frames 2\n";
    return s + kFight + "wait 0.9\ntap\n" + wait(4) + lineAndAttack();
}

std::set<std::string> achievements(const eng::Json& d) {
    std::set<std::string> out;
    for (auto& a : d["achievements"]) out.insert(a.get<std::string>());
    return out;
}

TEST_F(Boss2Scenario, KilledByItsHpThroughTheBadEndingAndTheEpilogueToTheMenu) {
    std::string s = "pref int Was 1\npref int Rus 0\npref int Df 1\n" + wait(1) + lineAndAttack();
    // Skips by the menu's turn: past the first quiz (5), the second quiz and the
    // exit-only breakthrough (8, 9), the shield (11), the exam and the song (15, 16).
    for (int skips : {0, 0, 0, 0, 1, 0, 2, 1, 0, 0, 2, 1, 0}) s += turn(skips);
    s += "tap\n" + wait(2) + "tap\n" + wait(2);
    std::vector<eng::Json> d = run(s);
    ASSERT_FALSE(d.empty());

    std::vector<std::string> scenes;
    float lastHp = 0;
    int hits = 0;
    bool defeated = false, ended = false;
    for (const eng::Json& j : d) {
        std::string scene = j["scene"].get<std::string>();
        if (scenes.empty() || scenes.back() != scene) scenes.push_back(scene);
        if (scene != game::kBoss2Scene) continue;
        const eng::Json& g = j["fields"]["GlobalController"];
        float hp = g["BossHp"].get<float>();
        if (hp < lastHp) ++hits;
        lastHp = hp;
        defeated = defeated || j["texts"].contains("NewQwote");
        ended = ended || j["fields"]["Ending"]["enabled"].get<bool>();
        EXPECT_EQ(g["PolkovnikWas"], false);
    }
    EXPECT_FALSE(defeated) << "the heals kept the heart up";
    EXPECT_TRUE(ended);
    EXPECT_LT(lastHp, 0);
    EXPECT_GE(hits, 6);
    // The battle, the epilogue, then the menu.
    EXPECT_EQ(scenes, (std::vector<std::string>{game::kBoss2Scene, "Capitan", "SampleScene"}));

    const eng::Json& last = d.back();
    EXPECT_EQ(last["scene"], "SampleScene");
    using namespace game::GPGSIds;
    // Killed before the colonel came out: both of the bad ending's achievements.
    EXPECT_EQ(achievements(last), (std::set<std::string>{achievement_retirement, achievement_parade_canceled}));
    // The second boss's endings keep no trophy of the menu's eight.
    for (const char* k : {"Ez", "Ek", "Eg", "Eb", "Ph", "Pf", "Pnf", "Pnd"}) EXPECT_FALSE(last["prefs"].contains(k)) << k;
}

}  // namespace

// Whole battles against the second boss through the program's own host and
// scene registry, played by script with the debug panel (its heal through each
// attack, its skip past turns the script does not play): to the bad ending by
// the boss's HP, to the good ending by the quiz answers, and on into the
// endless phase; each through the epilogue to the menu where it ends.
#include <gtest/gtest.h>

#include <map>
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

// The opening line, and the heart kept up through turn 0.
std::string opening() { return "pref int Was 1\npref int Rus 0\npref int Df 1\n" + wait(1) + lineAndAttack(); }

std::string skip(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(kSkip) + "frames 2\n";
    return s;
}

// The heart steered into the answer zone of a quiz (0 top left, 1 top right,
// 2 bottom left, 3 bottom right); the quiz puts it back at the centre.
std::string answer(int zone) {
    const char* dir[] = {"-1 1", "1 1", "-1 -1", "1 -1"};
    return std::string("stick ") + dir[zone] + "\nwait 1.2\nstick 0 0\n" + wait(0.4);
}

// FIGHT, then through the boss line into a quiz, answered zone by zone.
std::string quiz(std::vector<int> answers) {
    std::string s = std::string(kFight) + "wait 0.9\ntap\n" + wait(4);
    for (int i = 0; i < 4; ++i) s += "tap\n" + wait(1.2);
    s += wait(2);
    for (int a : answers) s += answer(a);
    return s;
}

std::set<std::string> achievements(const eng::Json& d) {
    std::set<std::string> out;
    for (auto& a : d["achievements"]) out.insert(a.get<std::string>());
    return out;
}

TEST_F(Boss2Scenario, KilledByItsHpThroughTheBadEndingAndTheEpilogueToTheMenu) {
    std::string s = opening();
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

// The scenes the dumps went through, in order.
std::vector<std::string> scenesOf(const std::vector<eng::Json>& d) {
    std::vector<std::string> scenes;
    for (const eng::Json& j : d)
        if (scenes.empty() || scenes.back() != j["scene"].get<std::string>()) scenes.push_back(j["scene"]);
    return scenes;
}

TEST_F(Boss2Scenario, RightQuizAnswersWinAtOnceThroughTheGoodEnding) {
    // Quiz 1 (turn 5): 1, 2; quiz 2 (turn 8): 3 four times, the pattern that wins.
    std::string s = opening() + skip(4) + quiz({1, 2}) + skip(2) + quiz({3, 3, 3, 3});
    // Through the slides, then the epilogue's lines, each tap one step.
    for (int i = 0; i < 16; ++i) s += wait(3) + "tap\n" + wait(0.5);
    std::vector<eng::Json> d = run(s);
    ASSERT_FALSE(d.empty());
    bool sawGood = false;
    for (const eng::Json& j : d) {
        if (j["scene"] != game::kBoss2Scene) continue;
        const eng::Json& g = j["fields"]["GlobalController"];
        EXPECT_FALSE(j["texts"].contains("NewQwote"));
        // Turn 0 can hurt a heart that stays in the middle; from the first quiz on
        // only a wrong answer could.
        if (g["AttNum"].get<int>() >= 5) {
            EXPECT_EQ(g["Hp"], 24) << "no answer was wrong";
        }
        if (!j["fields"]["Ending"]["enabled"].get<bool>()) continue;
        sawGood = true;
        EXPECT_EQ(g["IsGoodEnd"], true);
        EXPECT_EQ(g["AttNum"], 100500);
        EXPECT_EQ(j["fields"]["Oprosi"]["ForPalyer"], (std::vector<int>{1, 2, 3, 3, 3, 3, -1}));
        EXPECT_EQ(j["fields"]["Oprosi"]["GlobIter"], 6);
    }
    EXPECT_TRUE(sawGood);
    EXPECT_EQ(scenesOf(d), (std::vector<std::string>{game::kBoss2Scene, "Capitan", "SampleScene"}));
    EXPECT_EQ(achievements(d.back()), std::set<std::string>{game::GPGSIds::achievement_brain});
    for (const char* k : {"Ez", "Ek", "Eg", "Eb", "Ph", "Pf", "Pnf", "Pnd"}) EXPECT_FALSE(d.back()["prefs"].contains(k)) << k;
}

TEST_F(Boss2Scenario, FromTurnTwentyEachTurnDrawsOneOfThree) {
    // Skipped to turn 19, then FIGHT without a hit (the bar runs off: no damage)
    // turn after turn; the heart heads for the top right, where the crossing's
    // exit is.
    std::string s = opening() + skip(19);
    for (int t = 0; t < 12; ++t) {
        s += std::string(kFight) + wait(3.5);
        for (int i = 0; i < 2; ++i) s += "tap\n" + wait(1.2);
        s += wait(1) + "stick 1 1\n" + wait(3) + "stick 0 0\n";
        for (int i = 0; i < 9; ++i) s += std::string(kHeal) + wait(2.5);
    }
    std::vector<eng::Json> d = run(s);
    ASSERT_FALSE(d.empty());
    const char* endless[] = {"PlaneHard", "UndyneStyle", "Lyaguha"};
    std::map<int, std::set<std::string>> drawn;  // by AttNum
    for (const eng::Json& j : d) {
        ASSERT_EQ(j["scene"], game::kBoss2Scene);
        ASSERT_FALSE(j["texts"].contains("NewQwote")) << "the heals kept the heart up";
        int n = j["fields"]["GlobalController"]["AttNum"];
        for (const char* k : endless)
            if (j["fields"][k]["enabled"].get<bool>()) drawn[n].insert(k);
        if (n < 20) continue;
        for (const char* k : {"To_ugol", "Samolyoti", "Toliet", "Examen", "SingSuka", "Parad"})
            EXPECT_FALSE(j["fields"][k]["enabled"].get<bool>()) << k << " at " << n;
    }
    std::set<std::string> all;
    for (int n = 20; n < 32; ++n) {
        ASSERT_EQ(drawn[n].size(), 1u) << "turn " << n << " started one of the three";
        all.insert(*drawn[n].begin());
    }
    EXPECT_EQ(all, (std::set<std::string>{endless[0], endless[1], endless[2]}));
    EXPECT_EQ(d.back()["fields"]["GlobalController"]["BossHp"], 1000);
}

}  // namespace

// Whole battles against the first boss through the program's runner and
// scripts, with stand-in attacks that end after two seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_host.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/prefs.h"
#include "game/game.h"
#include "game/text.h"
#include "tests/story/story_fixture.h"
#include "tests/support/scenario.h"

namespace {

// The program's host with the first boss's scene on stand-in attacks.
class StoryHost : public app::GameHost {
public:
    // Scene 0 is left empty: an ending only has to land there, and the tests then read the scene
    // name, prefs and achievements. Scene 1 is built with {false} and gets its turn table from
    // addFakes instead, so an attack here only readies its box and ends after 2 seconds, without
    // firing anything at the heart.
    void registerScenes(eng::SceneRegistry& reg) override {
        reg.add(0, "SampleScene", [](eng::World&) {});
        reg.add(1, "Vurdalak", [](eng::World& w) {
            story_test::addFakes(game::buildStoryBoss1With(w, {false}), 2);
        });
    }
    std::string defaultScene() override { return "Vurdalak"; }
};

class StoryScenario : public testing_support::ScenarioTest {
protected:
    StoryScenario() : ScenarioTest("story") {}
    void SetUp() override {
        eng::debugLog().echo = false;
        ScenarioTest::SetUp();
    }
    // The states come back in script order, one for each dump, followed by the state at the end of
    // the run. A script with six dumps therefore gives seven entries, and d[0] is the first dump,
    // not the start of the battle.
    std::vector<eng::Json> run(const std::string& script) {
        StoryHost host;
        return runScript(host, {"--headless", "--ads", "none", "--scene", "Vurdalak"}, script);
    }
};

bool hasObject(const eng::Json& d, const std::string& name) {
    for (auto& o : d["objects"])
        if (o["name"] == name) return true;
    return false;
}

// FIGHT, a tap near the field's centre, then through the boss line (one or two
// parts) and the two-second attack back to the menu.
const char* kTurn =
    "click FIGHT\n"
    "wait 0.9\n"
    "tap\n"
    "wait 6\n"
    "tap\n"
    "wait 4\n"
    "tap\n"
    "wait 3.5\n";

// Through the narration, the boss line and its attack.
const char* kTalkTurn =
    "click ACT\n"
    "frames 3\n"
    "click Talk\n"
    "wait 6\n"
    "tap\n"
    "wait 6\n"
    "tap\n"
    "wait 4\n"
    "tap\n"
    "wait 3.5\n";

// Sets the difficulty before the battle's first second, then feeds the boss through the ACT panel
// and taps the narration away. It stops at the open menu without a dump, so the caller picks the
// ending with its next command: MERCY and Spare, or FIGHT.
std::string feed(int df) {
    return "pref int Df " + std::to_string(df) +
           "\nwait 1\nclick ACT\nframes 3\nclick Feed\nwait 5\ntap\nwait 2\n";
}

// Ten rounds of five seconds and a tap, about 50 seconds in all, give each slide time to type out
// before the tap that moves it on. Taps left over once the ending is done fall into the empty
// SampleScene and change nothing. The closing dump is the state the ending tests check.
std::string throughTheEnding() {
    std::string s;
    for (int i = 0; i < 10; ++i) s += "wait 5\ntap\n";
    return s + "wait 2\ndump\n";
}

// A set drops order and repeats, so comparing it with == also fails on an achievement that should
// not have been unlocked.
std::set<std::string> achievements(const eng::Json& d) {
    std::set<std::string> out;
    for (auto& a : d["achievements"]) out.insert(a.get<std::string>());
    return out;
}

// The waits place each dump inside one stage. 20 frames, a third of a second, catch the bar still
// moving; 2.2 seconds after the tap the hit has landed and the line has begun; 4 more seconds let
// it type out. The last 4.5 seconds outlast the 2-second attack.
TEST_F(StoryScenario, TurnRoadFromMenuThroughBarLineAndAttackBackToMenu) {
    std::vector<eng::Json> d = run(
        "wait 1\n"
        "dump\n"
        "click FIGHT\n"
        "frames 20\n"
        "dump\n"
        "wait 0.6\n"
        "tap\n"
        "wait 2.2\n"
        "dump\n"
        "wait 4\n"
        "dump\n"
        "tap\n"
        "wait 4\n"
        "tap\n"
        "frames 5\n"
        "dump\n"
        "wait 4.5\n"
        "dump\n");
    // Six dumps and the final state.
    ASSERT_EQ(d.size(), 7u);
    const eng::Json& menu = d[0];
    EXPECT_EQ(menu["fields"]["GlobalController"]["IsMenu"], true);
    // No Df is set here, so this is the default difficulty's 36 HP; with Df 2 the battle starts at
    // 15.
    EXPECT_EQ(menu["fields"]["GlobalController"]["Hp"], 36);
    EXPECT_EQ(menu["texts"]["Qwote"], game::line("story_boss1", "opening", game::Variant::russian()));
    EXPECT_EQ(menu["texts"]["HpScore"], "Хп 36/36");

    const eng::Json& bar = d[1];
    EXPECT_EQ(bar["fields"]["GlobalController"]["IsMenu"], false);
    EXPECT_TRUE(bar["fields"].contains("DmgCherta"));
    EXPECT_FALSE(bar["texts"].contains("Qwote"));
    // Negative speed means the bar travels left, toward the field's centre.
    EXPECT_LT(bar["fields"]["DmgCherta"]["speed"].get<double>(), 0);

    const eng::Json& line = d[2];
    EXPECT_FALSE(line["fields"].contains("DmgCherta"));  // gone after the delayed hit
    EXPECT_EQ(line["fields"]["GlobalController"]["WasAttacked"], true);
    EXPECT_TRUE(line["texts"].contains("DialogText"));
    std::vector<int> sounds = line["sounds"].get<std::vector<int>>();
    // Looked up rather than compared as a whole list, so other sounds played by then do not
    // matter.
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 6), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 14), sounds.end());

    // The first part is typed whole and a second still waits, which is why the script needs two
    // more taps before the attack starts.
    EXPECT_EQ(d[3]["fields"]["GlobalController"]["couter"], 1);
    EXPECT_EQ(d[3]["fields"]["GlobalController"]["TwoStrings"], true);

    const eng::Json& attack = d[4];
    // The first attack is turn 0, and entry 0 of the turn table is Attack3, hence the field name
    // on the next check.
    EXPECT_EQ(attack["fields"]["GlobalController"]["AttNum"], 0);
    EXPECT_EQ(attack["fields"]["Attack3"]["Atk"], true);
    EXPECT_TRUE(hasObject(attack, "heart"));
    EXPECT_TRUE(hasObject(attack, "BigPlane"));
    EXPECT_FALSE(attack["texts"].contains("DialogText"));

    const eng::Json& back = d[5];
    EXPECT_EQ(back["fields"]["GlobalController"]["IsMenu"], true);
    EXPECT_EQ(back["fields"]["Attack3"]["Atk"], false);
    // The opening line shows only before the first turn; from then on the menu goes back to the
    // standard one.
    EXPECT_EQ(back["texts"]["Qwote"], back["fields"]["GlobalController"]["standart"]);
}

TEST_F(StoryScenario, BeastEndingOnHardStoresEveryBeastTrophy) {
    std::string s = "pref int Df 2\nwait 1\n";
    // The first turn leaves AttNum at 0, so sixteen turns leave it at 15, where the next hit ends
    // the boss.
    for (int turn = 0; turn <= 15; ++turn) s += kTurn;
    s += "dump\nclick FIGHT\nwait 0.9\ntap\n" + throughTheEnding();
    std::vector<eng::Json> d = run(s);
    ASSERT_GE(d.size(), 2u);
    const eng::Json& before = d[0];
    EXPECT_EQ(before["fields"]["GlobalController"]["AttNum"], 15);
    EXPECT_EQ(before["fields"]["GlobalController"]["IsMenu"], true);
    const eng::Json& end = d[1];
    EXPECT_EQ(end["scene"], "SampleScene");
    for (const char* k : {"Ez", "Ph", "Pf", "Pnf", "Pnd"}) EXPECT_EQ(end["prefs"][k], 1) << k;
    // Ek belongs to killing the boss after feeding him, and this run never feeds him.
    EXPECT_FALSE(end["prefs"].contains("Ek"));
    using namespace game::GPGSIds;
    EXPECT_EQ(achievements(end), (std::set<std::string>{achievement_beast_not_human, achievement_buyvol,
                                                       achievement_xl_too_many, achievement_look_how_i_can}));
}

TEST_F(StoryScenario, BroEndingAfterSixTalks) {
    std::string s = "pref int Df 1\nwait 1\n";
    s += kTurn;  // the first turn: the talk button shows from then on
    for (int i = 0; i < 5; ++i) s += kTalkTurn;
    // The sixth talk, after the five in the loop. It is written out because it leads back to the
    // menu with no attack to wait for, and MERCY can be pressed at once.
    s += "click ACT\nframes 3\nclick Talk\nwait 6\ntap\nwait 2\ndump\nclick MERCY\nframes 3\nclick Spare\n";
    s += throughTheEnding();
    std::vector<eng::Json> d = run(s);
    ASSERT_GE(d.size(), 2u);
    EXPECT_EQ(d[0]["fields"]["GlobalController"]["CTalk"], 4);
    EXPECT_EQ(d[0]["fields"]["GlobalController"]["IsSpared"], true);
    // Only one FIGHT turn and six talks were played, so 15 shows that the talk road moves the turn
    // number ahead rather than counting turns.
    EXPECT_EQ(d[0]["fields"]["GlobalController"]["AttNum"], 15);
    EXPECT_EQ(d[1]["scene"], "SampleScene");
    EXPECT_EQ(d[1]["prefs"]["Eb"], 1);
    EXPECT_EQ(achievements(d[1]), std::set<std::string>{game::GPGSIds::achievement_bratok});
}

TEST_F(StoryScenario, DummyEndingOnEasyStoresNothing) {
    // The same presses as the first run of the next test, with only the difficulty changed: on 0
    // they store nothing, on 1 they store Eg and an achievement.
    std::string s = feed(0) + "click MERCY\nframes 3\nclick Spare\n" + throughTheEnding();
    std::vector<eng::Json> d = run(s);
    ASSERT_FALSE(d.empty());
    const eng::Json& end = d[0];
    EXPECT_EQ(end["scene"], "SampleScene");
    for (const char* k : {"Ez", "Ek", "Eg", "Eb", "Ph", "Pf", "Pnf", "Pnd"}) EXPECT_FALSE(end["prefs"].contains(k)) << k;
    EXPECT_TRUE(achievements(end).empty());
}

TEST_F(StoryScenario, DummyAndRatEndingsOnNormal) {
    std::vector<eng::Json> dummy = run(feed(1) + "click MERCY\nframes 3\nclick Spare\n" + throughTheEnding());
    ASSERT_FALSE(dummy.empty());
    EXPECT_EQ(dummy[0]["prefs"]["Eg"], 1);
    EXPECT_EQ(achievements(dummy[0]), std::set<std::string>{game::GPGSIds::achievement_fufel});

    // Both runs share this test's data folder. Without the removal the first run's achievement
    // would still be there, and the exact set expected of the second would not match.
    std::filesystem::remove_all(dir_ / "data");
    // After feeding, a single hit ends the boss on the first turn, and it counts as Ek, not as the
    // Ez of a full fight.
    std::vector<eng::Json> rat = run(feed(1) + "click FIGHT\nwait 0.9\ntap\n" + throughTheEnding());
    ASSERT_FALSE(rat.empty());
    EXPECT_EQ(rat[0]["scene"], "SampleScene");
    EXPECT_EQ(rat[0]["prefs"]["Ek"], 1);
    EXPECT_FALSE(rat[0]["prefs"].contains("Ez"));
    EXPECT_EQ(achievements(rat[0]), std::set<std::string>{game::GPGSIds::achievement_rat});
}

}  // namespace

// Whole runs of the first boss's battle as the game ships it (real attacks),
// through the program's runner and scripts: what a player's presses do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <deque>
#include <set>

#include "app/runner.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/attacks/common/attack_base.h"
#include "game/content.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/game.h"
#include "game/story/global_controller.h"
#include "game/story/scene.h"
#include "game/text.h"
#include "app/game_host.h"
#include "tests/support/scenario.h"

namespace {

// The program's own game host, so these runs are the game as players start it.
using GameHost = app::GameHost;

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
    const std::vector<std::string> notes = game::lines("story_boss1", "death", game::Variant::russian());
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

// All seventeen turns with the real attacks, the player never moving: what
// an attack leaves flying when it hands back must not cost HP in the menu.
TEST(PlayerRun, NoHpIsLostWhileTheTurnMenuIsOpen) {
    game::prefs().openMemory();
    game::services().openMemory();
    game::ads().setProvider("none");
    eng::debugLog().echo = false;
    eng::World w{5};
    game::GlobalController* ctl = nullptr;
    w.scenes().add(0, "SampleScene", [](eng::World&) {});
    w.scenes().add(1, "Vurdalak", [&](eng::World& world) { ctl = &game::buildStoryBoss1With(world, {}); });
    w.loadSceneNow(1);
    w.tick();
    ASSERT_NE(ctl, nullptr);

    std::deque<eng::InputFrame> queued;
    auto press = [&](const std::string& name) {
        eng::GameObject* o = w.find(name);
        if (!o) return;
        eng::Vec2 p = o->transform.position().xy();
        eng::InputFrame down, up;
        down.events.push_back({eng::InputEvent::PointerDown, p.x, p.y, eng::Key::None});
        up.events.push_back({eng::InputEvent::PointerUp, p.x, p.y, eng::Key::None});
        queued.push_back(down);
        queued.push_back(up);
    };
    auto tap = [&] {
        eng::InputFrame f;
        f.events.push_back({eng::InputEvent::TapNoPos, 0, 0, eng::Key::None});
        queued.push_back(f);
    };

    std::set<int> attacked;
    int lostInMenu = 0, lostInAttacks = 0, menuTicks = 0;
    int menuFor = 0;
    for (int t = 0; t < 60 * 60 * 15 && attacked.size() < 17; ++t) {
        bool menu = ctl->isMenu() && ctl->Butons[0]->interactable;
        menuFor = menu ? menuFor + 1 : 0;
        if (queued.empty() && t % 20 == 0) {
            if (!menu) tap();
            // Three seconds in the menu, for whatever still flies to arrive.
            else if (menuFor < 180) {}
            // At the last fight a hit would end the boss: let the bar run off
            // instead, so the boss's last turn comes.
            else if (ctl->AttNum == 15) {
                press("FIGHT");
                for (int i = 0; i < 200; ++i) queued.emplace_back();
            } else {
                // A hit near the centre of the field, as a player aims it.
                press("FIGHT");
                for (int i = 0; i < 52; ++i) queued.emplace_back();
                tap();
            }
        }
        int hp = ctl->Hp;
        eng::InputFrame in;
        if (!queued.empty()) {
            in = queued.front();
            queued.pop_front();
        }
        w.tick(in);
        ASSERT_FALSE(ctl->IsGameOver) << "turn " << ctl->AttNum;
        if (menu && ctl->isMenu()) {
            ++menuTicks;
            lostInMenu += hp - ctl->Hp;
        } else {
            lostInAttacks += std::max(0, hp - ctl->Hp);
        }
        if (!ctl->isMenu() && ctl->Hp < 12) {
            ctl->Hp = ctl->HpMax;  // the debug panel's heal, so a still heart lives through them all
            ctl->HpChanged();
        }
        if (eng::GameObject* host = w.find("Attacker"))
            for (auto& c : host->components())
                if (auto* a = dynamic_cast<game::Attack*>(c.get()); a && a->Atk) attacked.insert(ctl->AttNum);
    }
    EXPECT_EQ(attacked, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}))
        << "turns 0 to 16 were all played";
    EXPECT_GT(menuTicks, 180 * 16) << "the menu was open between them";
    EXPECT_GT(lostInAttacks, 0) << "the heart could be hit";
    EXPECT_EQ(lostInMenu, 0);
}

// Keys only, as a player at a keyboard or with a gamepad plays.
std::string keys(std::initializer_list<const char*> names) {
    std::string s;
    for (const char* k : names) s += std::string("key ") + k + "\nframes 2\n";
    return s;
}

TEST_F(PlayerScenario, KeysReachEveryCommandAndCloseWhatTheyOpen) {
    std::string s = "wait 1\n" + keys({"enter"}) + "dump\n";   // FIGHT in one press
    s += "wait 0.5\n" + keys({"enter"}) + "wait 6\n" + keys({"enter"}) + "wait 4\n" + keys({"enter"});
    s += "wait 24\ndump\n";                                       // the attack is over: the menu again
    s += keys({"right", "enter"}) + "dump\n";                      // ACT opens its panel
    s += keys({"x"}) + "dump\n";                                   // X closes it
    s += keys({"enter"}) + keys({"escape"}) + "dump\n";            // ACT again; Esc closes it, no pause
    s += keys({"left", "left", "enter"}) + "dump\n";               // round to MERCY
    s += keys({"x", "up", "enter"}) + "dump\n";                    // up to the sound switch
    s += keys({"down", "enter"}) + "dump\n";                       // down to MERCY again
    s += keys({"x", "escape"}) + "dump\n";                         // no panel: Esc pauses
    std::vector<eng::Json> d = run(s);
    ASSERT_EQ(d.size(), 10u);
    EXPECT_TRUE(d[0]["fields"].contains("DmgCherta")) << "the first Enter pressed FIGHT";
    EXPECT_EQ(ctl(d[0])["IsMenu"], false);

    EXPECT_EQ(ctl(d[1])["IsMenu"], true);
    EXPECT_EQ(ctl(d[1])["AttNum"], 0);
    EXPECT_TRUE(d[2]["texts"].contains("Check")) << "right, enter: ACT";
    EXPECT_FALSE(d[3]["texts"].contains("Check")) << "X closed the panel";
    EXPECT_EQ(ctl(d[3])["IsMenu"], true);
    EXPECT_FALSE(d[4]["texts"].contains("Check")) << "Esc closed it too";
    EXPECT_EQ(d[4]["fields"]["PauseOverlay"]["Paused"], false) << "and did not pause";
    EXPECT_TRUE(d[5]["texts"].contains("Spare")) << "left twice from ACT wraps round to MERCY";
    EXPECT_EQ(d[6]["prefs"]["Snd"], 0) << "up reaches the sound switch";
    EXPECT_TRUE(d[7]["texts"].contains("Spare")) << "down leads back to MERCY";
    EXPECT_EQ(d[7]["prefs"]["Snd"], 0);
    EXPECT_EQ(d[8]["fields"]["PauseOverlay"]["Paused"], true);
    for (const eng::Json& x : d) EXPECT_EQ(ctl(x)["IsGameOver"], false);
}

TEST_F(PlayerScenario, KeysAloneFeedSpareAndReadTheEndingToItsLastSlide) {
    std::string s = "pref int Df 0\nwait 1\n" + keys({"right", "enter", "right", "enter"});  // ACT, Feed
    s += "wait 5\n" + keys({"enter"}) + "wait 2\n" + keys({"left", "left", "enter", "enter"});  // MERCY, Spare
    // The menu opens with its first play button focused, so an Enter after
    // the last slide would start a new battle: look for the menu after each one.
    for (int i = 0; i < 10; ++i) s += "wait 5\n" + keys({"enter"}) + "wait 2\ndump\n";
    std::vector<eng::Json> d = run(s);
    ASSERT_FALSE(d.empty());
    bool menu = false;
    for (const eng::Json& x : d) menu = menu || x["scene"] == "SampleScene";
    EXPECT_TRUE(menu) << "Enter moved the ending on, not a command left focused";
}

TEST_F(PlayerScenario, TheFirstArrowNeverLandsOnTheSoundSwitch) {
    // A boss line is on screen and no command can be used: an arrow and Enter
    // move the line on and leave the sound alone.
    std::string s = "wait 1\nclick FIGHT\nwait 0.9\ntap\nwait 6\n" + keys({"right", "right", "enter"}) + "dump\n";
    std::vector<eng::Json> d = run(s);
    ASSERT_GE(d.size(), 1u);
    EXPECT_FALSE(d[0]["prefs"].contains("Snd"));
    EXPECT_EQ(ctl(d[0])["TwoStrings"], false) << "Enter moved the line on to its second part";
}

// Projectiles fly under the HUD, the panels, the bubble, the stick and the boss.
TEST(PlayerRun, TheHudAndTheBossAreDrawnOverEveryProjectile) {
    game::prefs().openMemory();
    game::services().openMemory();
    eng::World w{5};
    game::GlobalController& ctl = game::buildStoryBoss1With(w, {});
    w.tick();
    ctl.AttNum = 0;  // the bread spiral
    ctl.BattlePhase();
    w.ticks(150);
    ctl.SpecQwote("* a line over the bread");
    // A thumb on the stick, so that it is drawn.
    eng::InputFrame press;
    press.events.push_back({eng::InputEvent::PointerDown, 200, 80});
    w.tick(press);
    w.ticks(5);
    eng::DrawList list;
    eng::buildDrawList(w, list);
    const eng::SpriteId bread = game::sprite("bread");
    const std::set<eng::SpriteId> above = {game::sprite("boss1"),     game::sprite("bubble"),
                                           game::sprite("menu_fight"), game::sprite("stick_base"),
                                           game::sprite("stick_knob"), game::sprite("sound_on")};
    size_t lastBread = 0, breads = 0;
    std::set<eng::SpriteId> found;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].sprite == bread) {
            lastBread = i;
            ++breads;
        }
    ASSERT_GT(breads, 10u);
    bool hpText = false;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const eng::DrawItem& it = list.items[i];
        if (above.count(it.sprite)) {
            found.insert(it.sprite);
            EXPECT_GT(i, lastBread) << "sprite " << it.sprite;
        }
        if (it.kind == eng::DrawItem::Text && it.text.rfind("Хп ", 0) == 0) {
            hpText = true;
            EXPECT_GT(i, lastBread);
        }
    }
    EXPECT_EQ(found, above);
    EXPECT_TRUE(hpText);
}

}  // namespace

/*
 * Drives the menu by keyboard and gamepad and checks which button holds the focus, what a press
 * does and where the focus goes when something closes. The base fixture marks the first run as
 * done, so tests begin on the main screen once they call start(). One test compares the buttons
 * that can be pressed with those found by really pressing the direction keys. The derived fixture
 * registers the game's scenes before the menu starts, which makes the play buttons live, and
 * follows them into battle, through the pause overlay and back.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/frontend/pause.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/service_views.h"
#include "game/story/scene.h"
#include "tests/frontend/menu_test_util.h"

namespace {

using menutest::MenuWorld;
namespace keys = game::keys;

class MenuKeys : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        game::prefs().SetInt(keys::kWas, 1);
    }

    // A button counts only if it could take a press now: activeInHierarchy() drops those under an
    // inactive parent even when they are enabled themselves.
    std::set<eng::Button*> liveButtons() {
        std::set<eng::Button*> out;
        for (eng::GameObject* o : w.objects())
            if (auto* b = o->get<eng::Button>();
                b && b->enabled && b->interactable && b->focusable && o->activeInHierarchy())
                out.insert(b);
        return out;
    }

    // Every button the arrows can bring the focus to, starting from no focus.
    std::set<eng::Button*> reachable(eng::Key up, eng::Key down, eng::Key left, eng::Key right) {
        // Searches the focus moves as a graph: each button taken from the stack for the first time
        // gets all four keys, and whatever then holds the focus is stacked. A button seen before
        // is skipped, so ten buttons cost at most 40 presses after the first Down, and the search
        // ends. If that Down focuses nothing, the result is empty.
        std::set<eng::Button*> seen;
        w.setFocus(nullptr);
        key(down);
        std::vector<eng::Button*> todo;
        if (eng::Button* f = w.focusedButton()) todo.push_back(f);
        while (!todo.empty()) {
            eng::Button* b = todo.back();
            todo.pop_back();
            if (!seen.insert(b).second) continue;
            for (eng::Key k : {up, down, left, right}) {
                // The previous key may have moved the focus, so it is put back on b before each
                // direction is tried.
                w.setFocus(b);
                key(k);
                if (eng::Button* f = w.focusedButton()) todo.push_back(f);
            }
        }
        return seen;
    }
};

TEST_F(MenuKeys, ArrowsAndDpadReachEveryButton) {
    struct Case { int panel; bool pad; };  // panel -1: none open
    const Case cases[] = {{-1, false}, {-1, true}, {0, false}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        start();
        if (c.panel >= 0) menu().Button(c.panel);
        // Collected after the panel is opened, since that decides which buttons are live.
        std::set<eng::Button*> all = liveButtons();
        std::set<eng::Button*> got =
            c.pad ? reachable(eng::Key::PadUp, eng::Key::PadDown, eng::Key::PadLeft, eng::Key::PadRight)
                  : reachable(eng::Key::Up, eng::Key::Down, eng::Key::Left, eng::Key::Right);
        for (eng::Button* b : all)
            EXPECT_TRUE(got.count(b)) << b->gameObject().name() << " unreachable, panel " << c.panel;
        // Together with the loop above, equal sizes make the two sets equal, so the arrows must
        // not reach a button that is not live either.
        EXPECT_EQ(got.size(), all.size()) << "panel " << c.panel;
        // Moving the focus never pressed anything.
        EXPECT_EQ(menu().numed, c.panel);
        EXPECT_EQ(w.sceneIndex(), 0);
    }
}

TEST_F(MenuKeys, EveryPressKeyPressesTheFocusedButton) {
    // The menu is started anew for each key, because the press at the end of a round leaves panel
    // 1 open.
    for (eng::Key k : {eng::Key::Z, eng::Key::Enter, eng::Key::PadA}) {
        start();
        // No game scene is registered here, so the menu opens on the first button after the play buttons.
        ASSERT_EQ(focused(), "Practice") << eng::keyName(k);
        key(eng::Key::Down);
        ASSERT_EQ(focused(), "Settings") << eng::keyName(k);
        key(eng::Key::Down);
        ASSERT_EQ(focused(), "Records");
        key(k);
        EXPECT_EQ(menu().numed, 1) << eng::keyName(k);
    }
}

TEST_F(MenuKeys, ClosingAServiceScreenGivesTheFocusBack) {
    start();
    key(eng::Key::Down);
    key(eng::Key::Down);
    ASSERT_EQ(focused(), "Records");
    key(eng::Key::Z);
    ASSERT_TRUE(shown("RecordsPanel"));
    EXPECT_EQ(focused(), "Achievements") << "the panel opens on its first button";
    struct Case { const char* button; const char* screen; eng::Key back; };
    const Case cases[] = {{"Achievements", game::kAchievementsScreen, eng::Key::X},
                          {"Leaderboards", game::kLeaderboardsScreen, eng::Key::PadB}};
    for (const Case& c : cases) {
        // Achievements already has the focus, so the first case does not walk at all; the second
        // goes Right to Leaderboards. The walk gives up when the focus is lost or stops moving,
        // and the assertion after it reports that.
        while (focused() != c.button && focused() != "") {
            std::string was = focused();
            key(eng::Key::Right);
            if (focused() == was) break;
        }
        ASSERT_EQ(focused(), c.button);
        key(eng::Key::Enter);
        ASSERT_TRUE(shown(c.screen)) << c.button;
        key(c.back);
        EXPECT_FALSE(shown(c.screen)) << c.button;
        EXPECT_EQ(focused(), c.button);
        // The next press works from there at once.
        key(eng::Key::PadA);
        EXPECT_TRUE(shown(c.screen)) << c.button;
        // Closes the screen opened by the second press, so that the next case, or the Escape after
        // the loop, acts on the records panel.
        key(c.back);
    }
    key(eng::Key::Escape);
    EXPECT_FALSE(shown("RecordsPanel"));
    EXPECT_EQ(focused(), "Records");
}

// The menu with the game's own scenes behind its buttons.
class MenuRealScenes : public MenuKeys {
protected:
    void SetUp() override {
        MenuKeys::SetUp();
        game::registerAllScenes(w.scenes());
    }
    // Looked up afresh on each call, as the overlay belongs to the scene being played; null when
    // the scene has none.
    game::PauseOverlay* pause() {
        eng::GameObject* o = w.find("PauseControl");
        return o ? o->get<game::PauseOverlay>() : nullptr;
    }
};

TEST_F(MenuRealScenes, PlayButtonsStartTheBattlesAndEachCanPause) {
    start();
    struct Live { const char* name; bool live; };
    for (const Live& c : {Live{"Play", true}, Live{"Play2", true}, Live{"PlayTimed", true}, Live{"PlayWave", true}}) {
        EXPECT_EQ(any(c.name)->get<eng::Button>()->interactable, c.live) << c.name;
        // A play button is either live or has a companion named with "Soon", not both, so for a
        // live one the companion must be missing.
        EXPECT_EQ(any(std::string(c.name) + "Soon") != nullptr, !c.live) << c.name;
    }
    struct Case { const char* button; int index; const char* scene; eng::Key pauseKey; };
    const Case cases[] = {{"Play", 1, "Vurdalak", eng::Key::Escape},
                          {"Play2", 2, game::kBoss2Scene, eng::Key::Escape},
                          {"PlayTimed", 3, "TimedArena", eng::Key::PadStart}};
    for (const Case& c : cases) {
        // Each round relies on the one before having returned to the menu through ToMenu.
        ASSERT_EQ(w.sceneIndex(), 0);
        click(c.button);
        settle();
        EXPECT_EQ(w.sceneIndex(), c.index);
        ASSERT_EQ(w.sceneName(), c.scene);
        w.ticks(30);
        ASSERT_NE(pause(), nullptr) << c.scene;
        key(c.pauseKey);
        EXPECT_TRUE(pause()->Paused) << c.scene;
        EXPECT_EQ(w.timeScale(), 0.0f) << c.scene;
        // The overlay opens on Resume, outlined; the d-pad walks it, A presses.
        EXPECT_EQ(focused(), "Resume") << c.scene;
        EXPECT_TRUE(w.focusVisible()) << c.scene;
        key(eng::Key::PadDown);
        EXPECT_EQ(focused(), "Sound") << c.scene;
        key(eng::Key::PadUp);
        key(eng::Key::PadA);
        EXPECT_FALSE(pause()->Paused) << c.scene;
        EXPECT_NE(w.timeScale(), 0.0f) << c.scene;
        // A button press has just resumed the battle, so it is paused again to reach ToMenu on the
        // overlay.
        key(c.pauseKey);
        click("ToMenu");
        settle();
    }
    EXPECT_EQ(w.sceneName(), "SampleScene");
    // The last battle was left while paused at scale 0; the menu must run at full speed again.
    EXPECT_EQ(w.timeScale(), 1.0f);
}

}  // namespace

/*
 * Plays whole visits to the menu, from the first start to a running game scene, through clicks and
 * keys instead of the menu's methods. Besides the menu only scenes 1 and 3 are registered, as
 * stubs, so the play buttons of the other modes stay dead and the arrows must pass over them. A
 * press that asks for a scene needs settle() before the result can be checked.
 */
#include <gtest/gtest.h>

#include "game/frontend/ui_kit.h"
#include "game/frontend/pref_keys.h"
#include "game/heart/audio_manager.h"
#include "tests/frontend/menu_test_util.h"

namespace {

using menutest::MenuWorld;
namespace keys = game::keys;

class MenuScenario : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        w.scenes().add(1, "Boss1", menutest::stubScene);
        w.scenes().add(3, "TimedArena", menutest::stubScene);
    }
};

TEST_F(MenuScenario, FirstRunToTheTimedArena) {
    start();
    EXPECT_EQ(w.sceneName(), "SampleScene");
    click("English");
    // The choice reloads the menu, so the texts below come from a newly built one.
    settle();
    EXPECT_EQ(pref(keys::kRus), 0);
    EXPECT_EQ(textOf("PlayTimed"), "Timed arena");
    click("Settings");
    EXPECT_EQ(textOf("Dif"), en()[3]);
    click("Difficulty");
    // With nothing stored the label shows difficulty 0 (entry 3), but the switch counts from 1, so
    // the first press stores 2 and shows entries 1 and 2.
    EXPECT_EQ(pref(keys::kDf), 2);
    EXPECT_EQ(textOf("Dif"), en()[1]);
    EXPECT_EQ(textOf("DifOp"), en()[2]);
    click("PlayTimed");
    settle();
    EXPECT_EQ(w.sceneName(), "TimedArena");
    EXPECT_NE(w.find("Stub"), nullptr);
    // The next visit to the menu skips the language question and keeps the choice.
    w.loadSceneNow(0);
    w.tick();
    EXPECT_FALSE(shown("LanguageChoose"));
    EXPECT_EQ(textOf("Dif"), en()[1]);
}

TEST_F(MenuScenario, KeyboardOnlyFirstRun) {
    start();
    // The focus cannot leave the language question.
    key(eng::Key::Down);
    EXPECT_EQ(focused(), "Russian");
    key(eng::Key::Right);
    EXPECT_EQ(focused(), "English");
    key(eng::Key::Up);
    EXPECT_EQ(focused(), "English");
    // Z presses the focused button, here "English", which stores 0.
    key(eng::Key::Z);
    settle();
    EXPECT_EQ(pref(keys::kRus), 0);
    EXPECT_EQ(menu().Text, en());
}

TEST_F(MenuScenario, ArrowsSkipTheButtonsOfMissingScenes) {
    game::prefs().SetInt(keys::kWas, 1);
    start();
    // The menu opens with its first button focused and outlined.
    EXPECT_EQ(focused(), "Play");
    EXPECT_TRUE(w.focusVisible());
    key(eng::Key::PadDown);
    EXPECT_EQ(focused(), "PlayTimed");  // "Play2" waits for its scene
    key(eng::Key::PadDown);
    EXPECT_EQ(focused(), "Practice");
    key(eng::Key::PadDown);
    EXPECT_EQ(focused(), "Settings");
    key(eng::Key::PadA);
    EXPECT_TRUE(shown("SettingsPanel"));
    EXPECT_EQ(focused(), "Language") << "a panel opens on its first switch";
    key(eng::Key::Right);
    // Which switch lies to the right does not matter, only that the focus stays inside the panel.
    EXPECT_TRUE(game::ui::isWithin(w.focusedButton()->gameObject(), *any("SettingsPanel")));
    key(eng::Key::PadB);
    EXPECT_FALSE(shown("SettingsPanel"));
    // Closing a panel hands the focus back to the button that opened it.
    EXPECT_EQ(focused(), "Settings");
    key(eng::Key::Up);
    EXPECT_EQ(focused(), "Practice");
    key(eng::Key::Up);
    EXPECT_EQ(focused(), "PlayTimed");
    key(eng::Key::Enter);
    settle();
    EXPECT_EQ(w.sceneName(), "TimedArena");
}

TEST_F(MenuScenario, MovingTheFocusPlaysTheMoveSound) {
    game::prefs().SetInt(keys::kWas, 1);
    start();
    // Taking the sounds also empties the list, so whatever start() played is not counted below.
    game::takePlayedSounds();
    key(eng::Key::Down);
    key(eng::Key::Down);
    EXPECT_EQ(game::takePlayedSounds(), (std::vector<int>{1, 1}));
}

}  // namespace

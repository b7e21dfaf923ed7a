// Where the keyboard focus is when a screen of the menu opens: the first-run
// question, the main screen, each panel and the way back out of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "game/frontend/pref_keys.h"
#include "tests/frontend/menu_test_util.h"
#include "tests/support/scenario.h"

namespace {

using menutest::MenuWorld;
namespace keys = game::keys;

class MenuFocus : public MenuWorld {};

// Each row runs on one start of the menu, first by mouse and then by keys, so the second pass also
// proves that a panel opens on its first button again after being closed. Was is set to 1
// beforehand, because otherwise the language question would come up and hold the focus.
TEST_F(MenuFocus, EveryPanelOpensOnItsFirstButtonOutlined) {
    game::prefs().SetInt(keys::kWas, 1);
    struct Case { const char* opener; const char* panel; const char* first; };
    const Case cases[] = {{"Settings", "SettingsPanel", "Language"},
                          {"Records", "RecordsPanel", "Achievements"},
                          {"Practice", "PracticePanel", "PracticeBoss1"}};
    for (const Case& c : cases) {
        start();
        // By the mouse and by the keyboard alike.
        for (bool mouse : {true, false}) {
            if (mouse) {
                click(c.opener);
            } else {
                // The focus is put straight on the opener, so Enter is tested without depending on
                // how the arrows walk the main screen.
                w.showFocus(any(c.opener)->get<eng::Button>());
                key(eng::Key::Enter);
            }
            ASSERT_TRUE(shown(c.panel)) << c.opener;
            EXPECT_EQ(focused(), c.first) << c.opener << (mouse ? " by mouse" : " by keys");
            EXPECT_TRUE(w.focusVisible()) << c.opener;
            // X has to close the panel here, since the next pass and the check of the opener's
            // focus both start from the main screen.
            key(eng::Key::X);
            EXPECT_FALSE(shown(c.panel)) << c.opener;
            EXPECT_EQ(focused(), c.opener) << "back on the button that opened it";
            EXPECT_TRUE(w.focusVisible()) << c.opener;
        }
    }
}

TEST_F(MenuFocus, AClickLeavesTheFocusWhereItWasPressed) {
    game::prefs().SetInt(keys::kWas, 1);
    start();
    click("Settings");
    click("Difficulty");
    EXPECT_EQ(pref(keys::kDf), 2);
    EXPECT_EQ(focused(), "Difficulty");
    EXPECT_TRUE(w.focusVisible());
    // The click stored 2, and Enter takes the same switch round to 0. With the focus on another
    // button the stored value would not follow.
    key(eng::Key::Enter);
    EXPECT_EQ(pref(keys::kDf), 0) << "Enter goes on from the clicked switch";
}

// The comfort panel lies over the settings, so one back key must close only the upper one: numed
// is still 0, the settings, and the focus is on the button that led further in. A second back key
// then closes the settings and brings numed to -1.
TEST_F(MenuFocus, BackFromTheComfortOptionsIsOneStep) {
    game::prefs().SetInt(keys::kWas, 1);
    start();
    click("Settings");
    w.showFocus(any("ComfortOpen")->get<eng::Button>());
    key(eng::Key::Enter);
    ASSERT_TRUE(shown("ComfortPanel"));
    EXPECT_EQ(focused(), "Flashing");
    for (eng::Key back : {eng::Key::X, eng::Key::Escape}) {
        // The first pass finds the panel still open from above; the second has to open it again,
        // because X has just closed it.
        if (!shown("ComfortPanel")) {
            w.showFocus(any("ComfortOpen")->get<eng::Button>());
            key(eng::Key::Enter);
        }
        key(back);
        EXPECT_FALSE(shown("ComfortPanel")) << eng::keyName(back);
        EXPECT_TRUE(shown("SettingsPanel")) << eng::keyName(back);
        EXPECT_EQ(menu().numed, 0);
        EXPECT_EQ(focused(), "ComfortOpen") << eng::keyName(back);
    }
    key(eng::Key::X);
    EXPECT_FALSE(shown("SettingsPanel"));
    EXPECT_EQ(menu().numed, -1);
    EXPECT_EQ(focused(), "Settings");
}

// Was is left unset here, unlike in the other tests of this fixture, and that is what brings the
// question up.
TEST_F(MenuFocus, TheFirstRunQuestionHoldsTheFocusAndTheBackKey) {
    start();
    w.tick();  // the question shows as the menu starts: on it from the next frame
    ASSERT_TRUE(shown("LanguageChoose"));
    EXPECT_EQ(focused(), "Russian");
    EXPECT_TRUE(w.focusVisible());
    key(eng::Key::X);
    EXPECT_TRUE(shown("LanguageChoose")) << "no way round the question";
    key(eng::Key::Down);
    EXPECT_EQ(focused(), "Russian") << "the arrows stay on the question";
    click("English");
    settle();
    EXPECT_EQ(pref(keys::kRus), 0);
}

TEST_F(MenuFocus, SwitchingTheLanguageKeepsTheSettingsOpenRelabelled) {
    game::prefs().SetInt(keys::kWas, 1);
    game::prefs().SetInt(keys::kRus, 1);
    start();
    click("Settings");
    const std::string ruCaption = textOf("LanguageCaption");
    // Russian is stored at the start, so round 0 switches to English and round 1 back to Russian.
    for (int round = 0; round < 2; ++round) {
        click("Language");
        settle();
        const bool rus = round == 1;
        EXPECT_EQ(pref(keys::kRus), rus ? 1 : 0);
        ASSERT_TRUE(shown("SettingsPanel")) << round;
        EXPECT_EQ(menu().numed, 0);
        EXPECT_EQ(textOf("Language"), rus ? "Рус" : "Eng");
        // The comparison must come out equal to rus: in round 0 the caption has to differ from the
        // Russian one, in round 1 it has to be the very same text again.
        EXPECT_EQ(textOf("LanguageCaption") == ruCaption, rus) << "the panel speaks the new language";
        EXPECT_EQ(focused(), "Language") << "Enter switches back at once";
        EXPECT_TRUE(w.focusVisible());
    }
    // A plain visit to the menu later opens no panel.
    w.loadSceneNow(0);
    w.tick();
    EXPECT_EQ(menu().numed, -1);
    EXPECT_FALSE(shown("SettingsPanel"));
}

// The first run through the program's runner, as a newcomer meets it.
class FreshStart : public testing_support::ScenarioTest {
protected:
    FreshStart() : ScenarioTest("fresh_start") {}
};

// Enter alone takes the focused answer, Russian, and stores 1; Right moves to the other answer
// first, so z stores 0. The second Enter in the script is sent with no arrow before it, so it
// lands on whatever the menu focused by itself.
TEST_F(FreshStart, TheFirstEnterChoosesTheLanguageAndTheNextPlays) {
    struct Case { const char* keys; int rus; };
    const Case cases[] = {{"key enter\n", 1}, {"key right\nframes 2\nkey z\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The answer given in the first case would otherwise still be stored in the second, and
        // its keys would go to the main screen instead of the question.
        std::filesystem::remove_all(dir_ / "data");  // a new installation each time
        app::GameHost host;
        std::string script = std::string("wait 0.5\n") + c.keys + "wait 0.5\ndump\nkey enter\nwait 0.5\ndump\n";
        std::vector<eng::Json> d = runScript(host, {"--headless"}, script);
        // The script itself asks for two dumps, but three are expected back. Only the first two
        // are read: after the answer and after the play button.
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0]["scene"], "SampleScene");
        EXPECT_EQ(d[0]["prefs"]["Rus"], c.rus);
        EXPECT_EQ(d[0]["prefs"]["Was"], 1);
        EXPECT_FALSE(d[0]["texts"].contains("LanguageQuestion")) << "the question is answered";
        EXPECT_EQ(d[1]["scene"], "Vurdalak") << "the menu opened on its first play button";
    }
}

}  // namespace

/*
 * Checks what each menu switch, panel and link does when it is used, either through the menu's
 * methods or through clicks. The common pattern is to prepare the store, call start(), act once,
 * and then compare the stored value with the label, since a switch has to change both together.
 * Language changes also reload the scene, so their full effect is checked after settle() and
 * through a new call to menu(). The panel tests follow numed, the index of the open panel, and the
 * About tests build their texts and links from the registered scenes and the configured site.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "game/content.h"
#include "game/heart/audio_manager.h"
#include "game/frontend/pref_keys.h"
#include "game/game.h"
#include "game/text.h"
#include "tests/frontend/menu_test_util.h"

namespace {

using menutest::MenuWorld;
namespace keys = game::keys;

class MenuSwitch : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        // Keeps the language question from covering the buttons. A test that reopens the store
        // loses this value and has to write it again.
        game::prefs().SetInt(keys::kWas, 1);
    }
};

// stored: nullopt = never written.
struct IntCase {
    std::optional<int> stored;
    // The value in the store after one press.
    int after;
    int label;  // index into the label table, -1: unchanged
};

TEST_F(MenuSwitch, DificultCyclesAndMendsUnknownValues) {
    // The button reads with default 1, so a fresh store goes to 2; so does a
    // value outside 0 to 2, which reads as that default instead of blocking the switch.
    const IntCase cases[] = {{std::nullopt, 2, 1}, {1, 2, 1}, {2, 0, 3}, {0, 1, 5}, {5, 2, 1}, {-2, 2, 1}, {99, 2, 1}};
    for (const IntCase& c : cases) {
        game::prefs().openMemory();
        game::prefs().SetInt(keys::kWas, 1);
        // Left unwritten for nullopt, so that the default of the switch itself is what gets
        // tested.
        if (c.stored) game::prefs().SetInt(keys::kDf, *c.stored);
        start();
        std::string dif = textOf("Dif"), op = textOf("DifOp");
        menu().Dificult();
        EXPECT_EQ(pref(keys::kDf), c.after) << c.stored.value_or(99);
        if (c.label < 0) {
            EXPECT_EQ(textOf("Dif"), dif);
            EXPECT_EQ(textOf("DifOp"), op);
        } else {
            EXPECT_EQ(textOf("Dif"), ru()[size_t(c.label)]);
            // The description sits right after the name in the table.
            EXPECT_EQ(textOf("DifOp"), ru()[size_t(c.label) + 1]);
        }
    }
}

TEST_F(MenuSwitch, DificultFullCycleThroughTheButton) {
    start();
    click("Settings");
    std::vector<int> seen;
    // Four presses, one more than the three values, so the wrap is seen too: nothing stored reads
    // as 1, then come 2, 0, 1 and 2 again.
    for (int i = 0; i < 4; ++i) {
        click("Difficulty");
        seen.push_back(pref(keys::kDf));
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 1, 2}));
    EXPECT_EQ(textOf("Dif"), ru()[1]);
}

TEST_F(MenuSwitch, CultureModeRule) {
    // Values other than 0 and 1 read as the default 0.
    const IntCase cases[] = {{std::nullopt, 1, 7}, {0, 1, 7}, {1, 0, 8}, {4, 1, 7}, {-1, 1, 7}};
    for (const IntCase& c : cases) {
        game::prefs().openMemory();
        game::prefs().SetInt(keys::kWas, 1);
        if (c.stored) game::prefs().SetInt(keys::kCulM, *c.stored);
        start();
        menu().CultureMode();
        // The message prints 99 when nothing was stored.
        EXPECT_EQ(pref(keys::kCulM), c.after) << c.stored.value_or(99);
        EXPECT_EQ(textOf("Culture_Mode_Now"), ru()[size_t(c.label)]) << c.stored.value_or(99);
    }
}

TEST_F(MenuSwitch, JyostikHowRuleWithItsTextsInTheMenusLanguage) {
    // rus picks the language the menu starts in, and text is the label after the press.
    struct Case { int rus; std::optional<int> stored; int after; const char* text; };
    const Case cases[] = {{1, std::nullopt, 1, "Статический"},
                          {1, 0, 1, "Статический"},
                          {1, 1, 0, "Динамический \n(Рекомендуемо)"},
                          {1, 3, 1, "Статический"},  // read as the default 0
                          {0, std::nullopt, 1, "Static"},
                          {0, 1, 0, "Dynamic \n(Recommended)"}};
    for (const Case& c : cases) {
        game::prefs().openMemory();
        game::prefs().SetInt(keys::kWas, 1);
        game::prefs().SetInt(keys::kRus, c.rus);
        if (c.stored) game::prefs().SetInt(keys::kJH, *c.stored);
        start();
        // Before a press the switch shows what is stored, so a press always changes it.
        const bool wasStatic = c.after == 0;
        // A result of 0 can only come from a stored 1, so the label before the press is the static
        // one; in the other cases it is the dynamic one. Shown and stored state thus agree before
        // the switch is touched.
        const char* shownFirst = c.rus ? (wasStatic ? "Статический" : "Динамический \n(Рекомендуемо)")
                                       : (wasStatic ? "Static" : "Dynamic \n(Recommended)");
        EXPECT_EQ(textOf("HowPlay"), shownFirst) << c.stored.value_or(99);
        menu().JyostikHow();
        EXPECT_EQ(pref(keys::kJH), c.after);
        EXPECT_EQ(textOf("HowPlay"), c.text);
    }
}

TEST_F(MenuSwitch, BothSoundSwitchesFollowTheMasterVolume) {
    struct Case { float volume; int stored; float after; int label; };
    // Only exactly 1 counts as on.
    const Case cases[] = {{0, 1, 1, 7}, {1, 0, 0, 8}, {0.5f, 1, 1, 7}};
    // The whole table runs once through Snd() and once through RptContr(), which must behave
    // alike.
    for (bool second : {false, true}) {
        for (const Case& c : cases) {
            game::prefs().openMemory();
            game::prefs().SetInt(keys::kWas, 1);
            start();
            // Has to come after start(), because the menu sets the volume from the store and would
            // overwrite the value of the case.
            eng::audio().setMasterVolume(c.volume);
            if (second) menu().RptContr();
            else menu().Snd();
            EXPECT_EQ(pref(keys::kSnd), c.stored);
            EXPECT_EQ(eng::audio().masterVolume(), c.after);
            EXPECT_EQ(textOf("SndOp"), ru()[size_t(c.label)]);
            // The speaker icon on the main screen has to follow the new volume as well, whichever
            // switch was used.
            EXPECT_EQ(any("SoundIconImage")->get<eng::Image>()->sprite,
                      game::sprite(c.after == 1 ? "sound_on" : "sound_off"));
        }
    }
}

TEST_F(MenuSwitch, SpeakerOnTheMainScreenSwitchesSound) {
    game::prefs().SetInt(keys::kSnd, 0);
    start();
    // The stored 0 must have silenced the menu first; otherwise the first click would switch the
    // sound off instead of on.
    ASSERT_EQ(eng::audio().masterVolume(), 0.0f);
    click("SoundIcon");
    EXPECT_EQ(pref(keys::kSnd), 1);
    EXPECT_EQ(eng::audio().masterVolume(), 1.0f);
    click("SoundIcon");
    EXPECT_EQ(pref(keys::kSnd), 0);
}

TEST_F(MenuSwitch, ButtonOpensClosesAndSwitchesPanels) {
    start();
    game::MainMenu& m = menu();
    // -1 means that no panel is open; otherwise numed is the position of the panel in the list
    // below.
    EXPECT_EQ(m.numed, -1);
    const char* panels[] = {"SettingsPanel", "RecordsPanel", "AboutPanel"};
    // Collects all visible panels, so comparing with a list of one also proves that the others are
    // closed.
    auto open = [&] {
        std::vector<std::string> out;
        for (const char* p : panels)
            if (shown(p)) out.push_back(p);
        return out;
    };
    EXPECT_TRUE(open().empty());
    click("Settings");
    EXPECT_EQ(m.numed, 0);
    EXPECT_EQ(open(), std::vector<std::string>{"SettingsPanel"});
    // Pressing the button of the open panel closes it.
    click("Settings");
    EXPECT_EQ(m.numed, -1);
    EXPECT_TRUE(open().empty());
    click("Records");
    // Records is still open here, and opening About has to replace it instead of adding a second
    // panel.
    click("About");
    EXPECT_EQ(m.numed, 2);
    EXPECT_EQ(open(), std::vector<std::string>{"AboutPanel"});
    // The first call switches from panel 2 to panel 1; the second finds 1 already open and closes
    // it.
    m.Button(1);
    EXPECT_EQ(open(), std::vector<std::string>{"RecordsPanel"});
    m.Button(1);
    EXPECT_TRUE(open().empty());
}

TEST_F(MenuSwitch, BackKeysCloseTheOpenPanel) {
    start();
    for (eng::Key k : {eng::Key::X, eng::Key::Escape, eng::Key::PadB}) {
        click("Records");
        // If the panel never opened, the checks after the key would pass without proving anything.
        ASSERT_TRUE(shown("RecordsPanel"));
        key(k);
        EXPECT_FALSE(shown("RecordsPanel")) << eng::keyName(k);
        EXPECT_EQ(menu().numed, -1);
        // The focus returns to the button that opened the panel, so keyboard play goes on from
        // there.
        EXPECT_EQ(focused(), "Records");
    }
    // With nothing open the key does nothing.
    key(eng::Key::Escape);
    EXPECT_EQ(menu().numed, -1);
}

TEST_F(MenuSwitch, ChangerStoresAndReloadsInTheChosenLanguage) {
    // Drops the first-run mark written by SetUp, since this test needs the language question.
    game::prefs().openMemory();
    start();
    ASSERT_TRUE(shown("LanguageChoose"));
    click("English");
    EXPECT_EQ(pref(keys::kRus), 0);
    EXPECT_FALSE(shown("LanguageChoose"));
    // The click may only have requested the reload by now, so either a pending load or scene 0 is
    // accepted; settle() then finishes it.
    ASSERT_TRUE(w.sceneLoadPending() || w.sceneIndex() == 0);
    settle();
    EXPECT_EQ(w.sceneIndex(), 0);
    EXPECT_EQ(menu().Text, en());
    EXPECT_FALSE(shown("LanguageChoose"));
    EXPECT_EQ(textOf("Settings"), "Settings");
    // The first-run choice also marks the first run done and turns the sound on.
    EXPECT_EQ(pref(keys::kWas), 1);
    EXPECT_EQ(pref(keys::kSnd), 1);
    EXPECT_EQ(eng::audio().masterVolume(), 1.0f);
    EXPECT_EQ(textOf("SndOp"), en()[7]);

    menu().Changer(1);
    // The text table changes at once, before the reload, while the button captions are checked
    // only after the new scene has been built.
    EXPECT_EQ(menu().Text, ru());
    EXPECT_EQ(pref(keys::kRus), 1);
    settle();
    EXPECT_EQ(textOf("Settings"), "Настройки");
    // Anything but 1 means English.
    menu().Changer(7);
    EXPECT_EQ(pref(keys::kRus), 0);
}

TEST_F(MenuSwitch, ChLngFlipsTheStoredLanguageAndReloads) {
    // label is what the switch shows right after the press, before the reload; russianAfter is the
    // language of the menu built by it.
    struct Case { std::optional<int> stored; const char* label; int after; bool russianAfter; };
    // A fresh store is Russian, as the menu shows it, so the switch goes to English.
    // A value other than 0 and 1 reads as that Russian too (no overflow, no stuck switch).
    const Case cases[] = {{std::nullopt, "Eng", 0, false}, {0, "Рус", 1, true}, {1, "Eng", 0, false},
                          {2, "Eng", 0, false},           {-1, "Eng", 0, false}, {INT_MIN, "Eng", 0, false}};
    for (const Case& c : cases) {
        game::prefs().openMemory();
        game::prefs().SetInt(keys::kWas, 1);
        if (c.stored) game::prefs().SetInt(keys::kRus, *c.stored);
        start();
        menu().ChLng();
        // Label and store have to be right already here, because the reloaded menu takes its
        // language from the store.
        EXPECT_EQ(textOf("Language"), c.label);
        EXPECT_EQ(pref(keys::kRus), c.after);
        settle();
        EXPECT_EQ(menu().Text, c.russianAfter ? ru() : en());
        EXPECT_EQ(textOf("Language"), c.russianAfter ? "Рус" : "Eng");
        // The rebuilt menu starts with all panels closed.
        EXPECT_EQ(menu().numed, -1);
    }
}

// A build that names a site for the About panel's link.
struct SiteConfigured {
    explicit SiteConfigured(const std::string& url) {
        game::Config c;
        c.siteUrl = url;
        game::init(c);
    }
    ~SiteConfigured() { game::init(game::Config{}); }
};

TEST_F(MenuSwitch, AboutShowsALinkOnlyWhenOneIsConfigured) {
    start();
    click("About");
    EXPECT_TRUE(shown("AboutText"));
    // Without a configured address the link is not even built, which is why any() is used here and
    // not shown().
    EXPECT_EQ(any("Site"), nullptr);
    EXPECT_TRUE(menu().Urls.empty());

    SiteConfigured site("https://example.org/heartbox");
    game::prefs().SetInt(keys::kWas, 1);
    start();
    click("About");
    EXPECT_TRUE(shown("Site"));
    EXPECT_EQ(textOf("Site"), "https://example.org/heartbox");
    // The same address goes into Urls, the list that Perehod() checks a link against.
    EXPECT_EQ(menu().Urls, std::vector<std::string>{"https://example.org/heartbox"});
}

TEST_F(MenuSwitch, AboutDescribesTheModesOfThisBuild) {
    struct Case {
        // The registered scenes by index, then the text keys that must and must not appear for
        // them.
        std::vector<std::pair<int, std::string>> scenes;
        std::vector<const char*> told, untold;
    };
    // The first case has the menu alone and so tells of no mode. The last has all four modes but
    // no menu scene, which makes no difference to the text.
    const Case cases[] = {
        {{{0, "SampleScene"}}, {}, {"about_story", "about_boss2", "about_timed", "about_wave"}},
        {{{0, "SampleScene"}, {1, "Vurdalak"}, {3, "TimedArena"}},
         {"about_story", "about_timed"},
         {"about_boss2", "about_wave"}},
        {{{1, "Vurdalak"}, {2, "Capitan2"}, {3, "TimedArena"}, {4, "WaveArena"}},
         {"about_story", "about_boss2", "about_timed", "about_wave"},
         {}},
    };
    for (const Case& c : cases)
        for (bool rus : {true, false}) {
            // aboutText() needs only a registry, so these cases run without building a world.
            eng::SceneRegistry reg;
            for (const auto& [i, name] : c.scenes) reg.add(i, name, menutest::stubScene);
            const std::string about = game::aboutText(reg, rus);
            auto has = [&](const char* key) {
                // An empty line would be found in any text, so a missing key has to count as not
                // told.
                const std::string& line = game::line("menu", key, game::Variant{rus});
                return !line.empty() && about.find(line) != std::string::npos;
            };
            // Prints the whole text with a failure, since the key alone does not show what was
            // built.
            SCOPED_TRACE(about);
            EXPECT_TRUE(has("about_intro"));
            EXPECT_TRUE(has("about_outro"));
            for (const char* k : c.told) EXPECT_TRUE(has(k)) << k;
            for (const char* k : c.untold) EXPECT_FALSE(has(k)) << k;
        }
    // The menu tells of the scenes its own world holds.
    w.scenes().add(3, "TimedArena", menutest::stubScene);
    start();
    EXPECT_EQ(textOf("AboutText"), game::aboutText(w.scenes(), true));
    // Checked on its own because the comparison above would also pass if both texts lacked the
    // line.
    EXPECT_NE(textOf("AboutText").find(game::line("menu", "about_timed", game::Variant::russian())), std::string::npos);
}

TEST_F(MenuSwitch, PerehodOpensOnlyTheSceneOwnHttpsAddresses) {
    SiteConfigured configured("https://example.org/heartbox");
    game::prefs().SetInt(keys::kWas, 1);
    start();
    game::MainMenu& m = menu();
    ASSERT_EQ(m.Urls.size(), 1u);
    const std::string site = m.Urls[0];
    // rfind with position 0 looks only at the start of the string, so this asks whether the
    // address begins with https.
    ASSERT_EQ(site.rfind("https://", 0), 0u);
    click("About");
    click("Site");
    // The fixture's opener records addresses in this list, so no browser is started.
    EXPECT_EQ(opened, std::vector<std::string>{site});

    opened.clear();
    // Four addresses that must be refused: the configured one without https, another path on the
    // same host, a local file and an empty string. Sharing the host is not enough; the whole
    // address has to match.
    m.Perehod("http://example.org/heartbox");
    m.Perehod("https://example.org/elsewhere");
    m.Perehod("file:///etc/passwd");
    m.Perehod("");
    EXPECT_TRUE(opened.empty());
    auto lines = log.lines();
    // Counts only log lines that begin with the refusal text, one for each of the four calls
    // above.
    long refusals = std::count_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.find("Perehod: refused") == 0; });
    EXPECT_EQ(refusals, 4);
    // Even a configured address must be https.
    m.Urls.push_back("http://example.org/heartbox");
    m.Perehod("http://example.org/heartbox");
    EXPECT_TRUE(opened.empty());
}

TEST_F(MenuSwitch, LevelLoafLoadsByName) {
    w.scenes().add(3, "TimedArena", menutest::stubScene);
    start();
    menu().LevelLoaf("TimedArena");
    // LevelLoaf() only requests the scene; the ticks here perform the load.
    settle();
    EXPECT_EQ(w.sceneName(), "TimedArena");
}

TEST_F(MenuSwitch, ButtonsPlayTheirOwnSound) {
    start();
    // Empties the list, so that only the sounds of the two clicks are compared.
    game::takePlayedSounds();
    click("Settings");
    click("Difficulty");
    // "Settings" plays 16 and "Difficulty" plays 3, listed in the order of the clicks.
    EXPECT_EQ(game::takePlayedSounds(), (std::vector<int>{16, 3}));
    menu().SoundPlay(22);
    // The earlier sounds were taken out by the call above, so only the 22 is left.
    EXPECT_EQ(game::takePlayedSounds(), std::vector<int>{22});
}

}  // namespace

/*
 * Checks what the menu shows and writes when it starts, for an empty store and for many stored
 * values. A test fills the in-memory store first and then calls start(), because the menu reads
 * its settings while it is being built and started; a value stored later shows only after another
 * start or an explicit call such as Kubki(). Expected labels are taken by index from the menu's
 * own text tables, so the tests fix which entry is used more than its wording. Tests that loop
 * over cases reopen the store each round to drop the values of the round before.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/frontend/pref_keys.h"
#include "tests/frontend/menu_test_util.h"

namespace {

using menutest::MenuWorld;
namespace keys = game::keys;

using MenuStart = MenuWorld;

TEST_F(MenuStart, FreshInstallation) {
    // Set to half speed so that the 1 checked below must come from the menu.
    w.setTimeScale(0.5f);
    start();
    game::MainMenu& m = menu();
    // Asserted, not expected, because entries up to index 9 are read from both tables further
    // down.
    ASSERT_EQ(ru().size(), 10u);
    ASSERT_EQ(en().size(), 10u);
    EXPECT_EQ(m.Text, ru());
    EXPECT_EQ(w.timeScale(), 1.0f);
    // Nothing plays before the player has chosen.
    EXPECT_EQ(eng::audio().masterVolume(), 0.0f);
    EXPECT_EQ(textOf("SndOp"), ru()[8]);
    // Difficulty names are at entries 1, 3 and 5, each followed by its description. An unwritten
    // difficulty reads as 0, which is entry 3 with its description at 4.
    EXPECT_EQ(textOf("Dif"), ru()[3]);
    EXPECT_EQ(textOf("DifOp"), ru()[4]);
    EXPECT_EQ(textOf("Language"), "Рус");
    EXPECT_EQ(textOf("Culture_Mode_Now"), ru()[8]);
    EXPECT_EQ(textOf("RecordVish"), ru()[0] + "00:00");
    EXPECT_EQ(textOf("RecordVish2"), ru()[9] + "0");
    ASSERT_EQ(m.Kuboks.size(), 8u);
    for (auto& k : m.Kuboks) EXPECT_FALSE(k->get<eng::Image>()->color == m.Gold);
    EXPECT_TRUE(shown("LanguageChoose"));
    // "Was" waits for the choice: quitting here asks again at the next start.
    EXPECT_EQ(pref(keys::kWas), -99);
    EXPECT_EQ(pref(keys::kGp), 1);
    EXPECT_TRUE(game::services().activated());
    EXPECT_TRUE(game::services().signedIn());
    // Nothing else is written: the defaults stay the readers' own.
    for (const char* k : {keys::kRus, keys::kSnd, keys::kDf, keys::kCulM, keys::kJH})
        EXPECT_EQ(pref(k), -99) << k;
    EXPECT_EQ(textOf("HowPlay"), "Динамический \n(Рекомендуемо)");
}

// Quitting at the language choice (or a start that never shows it) asks again.
TEST_F(MenuStart, TheChoiceIsAskedUntilItIsMade) {
    // The store is left alone between the rounds, so the second start acts as the next launch
    // after quitting at the question.
    for (int run = 0; run < 2; ++run) {
        start();
        EXPECT_TRUE(shown("LanguageChoose")) << run;
        EXPECT_EQ(pref(keys::kWas), -99);
        EXPECT_EQ(pref(keys::kSnd), -99);
    }
    click("Russian");
    settle();
    EXPECT_FALSE(shown("LanguageChoose"));
    EXPECT_EQ(pref(keys::kWas), 1);
    EXPECT_EQ(pref(keys::kRus), 1);
    // The choice stores the sound as on only if nothing was stored; the next test covers the other
    // side.
    EXPECT_EQ(pref(keys::kSnd), 1);
    EXPECT_EQ(textOf("SndOp"), ru()[7]);
    start();
    EXPECT_FALSE(shown("LanguageChoose"));
}

// A sound setting stored before the choice (a script, an older version) is kept.
TEST_F(MenuStart, TheChoiceKeepsAStoredSoundSetting) {
    game::prefs().SetInt(keys::kSnd, 0);
    start();
    click("English");
    settle();
    // The 0 is a real setting, not a missing one, so the choice must not replace it with 1.
    EXPECT_EQ(pref(keys::kSnd), 0);
    EXPECT_EQ(eng::audio().masterVolume(), 0.0f);
    EXPECT_EQ(pref(keys::kWas), 1);
}

TEST_F(MenuStart, LaterRunsSkipTheLanguageChoice) {
    game::prefs().SetInt(keys::kWas, 1);
    start();
    EXPECT_FALSE(shown("LanguageChoose"));
    // The question is still built, only hidden: any() finds hidden objects, shown() does not.
    EXPECT_NE(any("LanguageChoose"), nullptr);
}

TEST_F(MenuStart, StoredSettingsAreShown) {
    auto& p = game::prefs();
    p.SetInt(keys::kWas, 1);
    p.SetInt(keys::kRus, 0);
    p.SetInt(keys::kSnd, 1);
    p.SetInt(keys::kCulM, 1);
    p.SetString(keys::kRec, "10:05");
    p.SetInt(keys::kRNS, -40);
    // The fixture leaves the volume at 1. Starting from 0 proves that the menu applies the stored
    // sound setting.
    eng::audio().setMasterVolume(0);
    start();
    EXPECT_EQ(menu().Text, en());
    EXPECT_EQ(eng::audio().masterVolume(), 1.0f);
    EXPECT_EQ(textOf("SndOp"), en()[7]);
    EXPECT_EQ(textOf("Language"), "Eng");
    EXPECT_EQ(textOf("Culture_Mode_Now"), en()[7]);
    EXPECT_EQ(textOf("RecordVish"), en()[0] + "10:05");
    // A negative record is shown as it is, without being raised to 0.
    EXPECT_EQ(textOf("RecordVish2"), en()[9] + "-40");
    EXPECT_EQ(textOf("Settings"), "Settings");
}

// "Rus" other than 0 and 1 reads as the default (1 here), so the table and
// the label agree instead of showing English under "Рус".
TEST_F(MenuStart, AnUnknownLanguageValueReadsAsTheDefault) {
    // Both ends of the int range are included, so the fallback has to hold for every kind of stray
    // value, not just those next to 0 and 1.
    for (int stored : {3, 2, -1, INT_MIN, INT_MAX}) {
        game::prefs().openMemory();
        game::prefs().SetInt(keys::kWas, 1);
        game::prefs().SetInt(keys::kRus, stored);
        start();
        EXPECT_EQ(menu().Text, ru()) << stored;
        EXPECT_EQ(textOf("Language"), "Рус") << stored;
    }
}

TEST_F(MenuStart, DifficultyLabelsByStoredValue) {
    struct Case { int stored; int name; };  // name: index into the table, -1: the scene's labels stay
    // Values outside 0 to 2 read as the default 0.
    const Case cases[] = {{0, 3}, {1, 5}, {2, 1}, {7, 3}, {-1, 3}, {99, 3}};
    for (const Case& c : cases) {
        game::prefs().openMemory();
        game::prefs().SetInt(keys::kWas, 1);
        game::prefs().SetInt(keys::kDf, c.stored);
        start();
        if (c.name < 0) {
            EXPECT_EQ(textOf("Dif"), "") << c.stored;
            EXPECT_EQ(textOf("DifOp"), "") << c.stored;
        } else {
            EXPECT_EQ(textOf("Dif"), ru()[size_t(c.name)]) << c.stored;
            EXPECT_EQ(textOf("DifOp"), ru()[size_t(c.name) + 1]) << c.stored;
        }
    }
}

TEST_F(MenuStart, KubkiGildsExactlyTheEarnedSlots) {
    // gold lists the expected positions in Kuboks. For example, kEk and kPnd at 1 gild slots 1 and
    // 7 and leave the other six alone.
    struct Case { std::vector<std::pair<const char*, int>> stored; std::vector<int> gold; };
    const Case cases[] = {
        {{}, {}},
        {{{keys::kEz, 1}}, {0}},
        {{{keys::kEk, 1}, {keys::kPnd, 1}}, {1, 7}},
        {{{keys::kEg, 1}, {keys::kEb, 2}, {keys::kPh, 0}}, {2}},  // only exactly 1 counts
        {{{keys::kEz, 1}, {keys::kEk, 1}, {keys::kEg, 1}, {keys::kEb, 1}, {keys::kPh, 1}, {keys::kPf, 1},
          {keys::kPnf, 1}, {keys::kPnd, 1}},
         {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        // Without an empty store the trophies of an earlier case would still be gilded in this
        // one.
        game::prefs().openMemory();
        game::prefs().SetInt(keys::kWas, 1);
        for (auto& [k, v] : c.stored) game::prefs().SetInt(k, v);
        start();
        game::MainMenu& m = menu();
        for (int i = 0; i < 8; ++i) {
            bool want = std::find(c.gold.begin(), c.gold.end(), i) != c.gold.end();
            eng::Image* img = m.Kuboks[size_t(i)]->get<eng::Image>();
            // Compared in both directions, so a slot gilded by mistake fails as well as one that
            // was missed.
            EXPECT_EQ(img->color == m.Gold, want) << "slot " << i;
        }
    }
}

TEST_F(MenuStart, KubkiCalledAgainGildsANewTrophy) {
    game::prefs().SetInt(keys::kWas, 1);
    start();
    game::MainMenu& m = menu();
    eng::Color before = m.Kuboks[3]->get<eng::Image>()->color;
    EXPECT_FALSE(before == m.Gold);
    game::prefs().SetInt(keys::kEb, 1);
    // Kubki() reads the store again without a reload. Slot 3 belongs to kEb and turns gold, while
    // slot 2 keeps the colour it had.
    m.Kubki();
    EXPECT_TRUE(m.Kuboks[3]->get<eng::Image>()->color == m.Gold);
    EXPECT_TRUE(m.Kuboks[2]->get<eng::Image>()->color == before);
}

TEST_F(MenuStart, PlayButtonsFollowTheRegistry) {
    // The scenes have to be registered before start(), since the menu decides then which play
    // buttons are live.
    w.scenes().add(1, "Boss1", menutest::stubScene);
    w.scenes().add(3, "TimedArena", menutest::stubScene);
    game::prefs().SetInt(keys::kWas, 1);
    start();
    struct Case { const char* name; bool live; };
    const Case cases[] = {{"Play", true}, {"Play2", false}, {"PlayTimed", true}, {"PlayWave", false}};
    for (const Case& c : cases) {
        eng::Button* b = any(c.name)->get<eng::Button>();
        EXPECT_EQ(b->interactable, c.live) << c.name;
        // A dead button gets an extra object named after it, such as "Play2Soon"; a live one must
        // not have it.
        EXPECT_EQ(any(std::string(c.name) + "Soon") != nullptr, !c.live) << c.name;
    }
    EXPECT_EQ(textOf("Play2Soon"), "скоро");
    // The dead button is still on screen, so the click lands on it. The ticks after it would carry
    // out a load if one had been requested.
    click("Play2");
    settle();
    EXPECT_EQ(w.sceneName(), "SampleScene");
    click("Play");
    settle();
    EXPECT_EQ(w.sceneIndex(), 1);
}

TEST_F(MenuStart, TheMenuIsTheFirstScene) {
    // Uses the game's full registration in a registry of its own, not the fixture's hand-made one,
    // so that scene 0 and firstScene() cannot drift apart unnoticed.
    eng::SceneRegistry reg;
    game::registerAllScenes(reg);
    const auto* e = reg.find(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "SampleScene");
    EXPECT_EQ(game::firstScene(), "SampleScene");
}

}  // namespace

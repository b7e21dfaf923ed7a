/*
 * Checks the two volume levels from stored preference to audio group gain, then through the
 * settings panel. The preference store and the audio engine are reached through global accessors,
 * so their state outlives a test and the fixtures put it back. The gains expected here follow the
 * square of the level: 30 gives 0.3 × 0.3 = 0.09, and 40 gives 0.16. Store tests call the volume
 * functions directly, while the panel test clicks and presses keys, then reads preferences, texts
 * and bar colours.
 */
#include "game/frontend/volume.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/audio.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "tests/frontend/menu_test_util.h"
#include "tests/frontend/store_test_util.h"

namespace {

namespace keys = game::keys;
namespace volume = game::volume;
using volume::Kind;

float groupGain(Kind k) {
    return eng::audio().groupVolume(k == Kind::Music ? eng::AudioGroup::Music : eng::AudioGroup::Effects);
}

struct VolumeStore : ::testing::Test {
    void SetUp() override { game::prefs().openMemory(); }
    // apply() pushes the levels of the store now open, so the fresh in-memory store must come
    // first; the other order would send the finished test's levels to the audio groups.
    void TearDown() override {
        game::prefs().openMemory();
        volume::apply();
    }
    storetest::LogCapture log;
};

TEST_F(VolumeStore, LevelsStartFullAndKeepToTheirSteps) {
    EXPECT_EQ(keys::intDefault(keys::kMusicVol), 100);
    EXPECT_EQ(keys::intDefault(keys::kSfxVol), 100);
    for (Kind k : {Kind::Music, Kind::Effects}) EXPECT_EQ(volume::level(k), 100);
    struct Case {
        int stored, level;
    };
    // Written by hand: rounded to the step; outside the key's range: the default.
    for (Case c : {Case{0, 0}, Case{10, 10}, Case{34, 30}, Case{35, 40}, Case{99, 100}, Case{100, 100},
                   Case{-10, 100}, Case{250, 100}}) {
        // Written past setLevel, so the rounding and the range check seen here happen on reading.
        game::prefs().SetInt(keys::kMusicVol, c.stored);
        EXPECT_EQ(volume::level(Kind::Music), c.level) << c.stored;
        EXPECT_EQ(volume::level(Kind::Effects), 100) << "the other level is its own";
    }
}

TEST_F(VolumeStore, StepsStopAtTheEndsAndReachTheAudio) {
    volume::setLevel(Kind::Effects, 20);
    EXPECT_EQ(volume::step(Kind::Effects, -1), 10);
    EXPECT_EQ(volume::step(Kind::Effects, -1), 0);
    EXPECT_EQ(volume::step(Kind::Effects, -1), 0);
    EXPECT_FLOAT_EQ(groupGain(Kind::Effects), 0.0f);
    // From 0, ten of the twelve steps reach 100 and the last two must change nothing.
    for (int i = 0; i < 12; ++i) volume::step(Kind::Effects, 1);
    EXPECT_EQ(volume::level(Kind::Effects), 100);
    EXPECT_FLOAT_EQ(groupGain(Kind::Effects), 1.0f);
    volume::setLevel(Kind::Music, 53);
    // setLevel stores the rounded level, 53 becoming 50; the -1 fallback would reveal a key that
    // was not written.
    EXPECT_EQ(game::prefs().GetInt(keys::kMusicVol, -1), 50);
    EXPECT_FLOAT_EQ(groupGain(Kind::Music), 0.25f);
    // Each step down is quieter than the last, by more as it nears silence.
    for (int p = volume::kMax; p > 0; p -= volume::kStep)
        EXPECT_LT(volume::gainOf(p - volume::kStep), volume::gainOf(p)) << p;
}

TEST_F(VolumeStore, LevelsComeBackFromTheFileAndLeaveTheSoundSwitchAlone) {
    storetest::TempDir dir;
    const std::string path = dir.file("settings.json");
    game::prefs().open(path);
    game::prefs().SetInt(keys::kSnd, 0);
    volume::setLevel(Kind::Music, 30);
    volume::setLevel(Kind::Effects, 0);
    // With the file's store swapped out the level is back at its default, so the 30 read after
    // reopening must come from the file.
    game::prefs().openMemory();
    EXPECT_EQ(volume::level(Kind::Music), 100);
    game::prefs().open(path);
    EXPECT_EQ(volume::level(Kind::Music), 30);
    EXPECT_EQ(volume::level(Kind::Effects), 0);
    EXPECT_EQ(game::prefs().GetInt(keys::kSnd, -1), 0);
    volume::apply();
    EXPECT_FLOAT_EQ(groupGain(Kind::Music), 0.09f);
    EXPECT_FLOAT_EQ(groupGain(Kind::Effects), 0.0f);
}

class VolumePanelMenu : public menutest::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        game::prefs().SetInt(keys::kWas, 1);
        game::prefs().SetInt(keys::kSnd, 1);
    }
    void TearDown() override {
        MenuWorld::TearDown();
        volume::apply();
    }
    // A missing object or image gives a fixed colour instead of a null dereference, so the calling
    // check reports a mismatch.
    eng::Color barColour(const std::string& name) {
        eng::GameObject* o = any(name);
        return o && o->get<eng::Image>() ? o->get<eng::Image>()->color : eng::Color::rgb(1, 2, 3);
    }
};

TEST_F(VolumePanelMenu, ButtonsAndBarsSetTheLevels) {
    game::prefs().SetInt(keys::kMusicVol, 70);
    start();
    click("Settings");
    click("VolumeOpen");
    ASSERT_TRUE(shown("VolumePanel"));
    EXPECT_EQ(textOf("MusicVolumeValue"), "70%");
    EXPECT_EQ(textOf("EffectsVolumeValue"), "100%");
    // Bars count from 0 and stand for one step of 10 each: at 70, bar 6 is the last one lit.
    EXPECT_EQ(barColour("MusicVolumeBar6"), game::ui::kOrange);
    EXPECT_EQ(barColour("MusicVolumeBar7"), game::ui::kDim);

    click("MusicVolumeDown");
    EXPECT_EQ(pref(keys::kMusicVol), 60);
    EXPECT_EQ(barColour("MusicVolumeBar6"), game::ui::kDim);
    // A bar sets the level it completes: bar 2 gives (2 + 1) × 10 = 30.
    click("EffectsVolumeBar2");
    EXPECT_EQ(pref(keys::kSfxVol), 30);
    EXPECT_EQ(textOf("EffectsVolumeValue"), "30%");
    click("EffectsVolumeUp");
    EXPECT_EQ(pref(keys::kSfxVol), 40);
    EXPECT_FLOAT_EQ(groupGain(Kind::Effects), 0.16f);
    EXPECT_EQ(pref(keys::kSnd), 1) << "the levels leave the sound switch as it was";

    // Keys and pad reach − and + (the bars are for the mouse only).
    w.setFocus(any("EffectsVolumeUp")->get<eng::Button>());
    key(eng::Key::Left);
    ASSERT_EQ(focused(), "EffectsVolumeDown");
    key(eng::Key::Z);
    EXPECT_EQ(pref(keys::kSfxVol), 30);
    key(eng::Key::PadRight);
    ASSERT_EQ(focused(), "EffectsVolumeUp");
    // Two different confirm inputs, one step each: 30 to 40 to 50.
    key(eng::Key::PadA);
    key(eng::Key::Enter);
    EXPECT_EQ(pref(keys::kSfxVol), 50);
    key(eng::Key::Up);
    EXPECT_EQ(focused(), "MusicVolumeUp");
    EXPECT_FALSE(any("EffectsVolumeBar0")->get<eng::Button>()->focusable);

    // Muted by the switch: the panel says why nothing is heard.
    EXPECT_EQ(textOf("VolumeStatus"), "");
    menu().RptContr();
    w.tick();
    EXPECT_NE(textOf("VolumeStatus"), "");
    // Back closes the panel.
    key(eng::Key::X);
    EXPECT_FALSE(shown("VolumePanel"));
}

}  // namespace

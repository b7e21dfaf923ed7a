/*
 * Runs the pause overlay inside a tiny battle scene and checks what pausing does to the time
 * scale, the stick, the sound, the focus and the way back to the menu. Apart from the bare sound
 * rule at the end, the tests begin with battle(), which loads scene 5, sets the time scale that a
 * resume has to restore and ticks once so the scene can start. Presses then go in through key()
 * and click(), as a player's would.
 */
#include <gtest/gtest.h>

#include "game/frontend/ui_kit.h"
#include "game/frontend/pause.h"
#include "game/frontend/pref_keys.h"
#include "tests/frontend/menu_test_util.h"

namespace {

using menutest::MenuWorld;
namespace keys = game::keys;

// A battle scene in miniature: a stick, the sound button and a clock that only
// runs in scaled time.
class PauseTest : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        // With the first run marked as done, the menu that "ToMenu" loads does not open on the
        // language question.
        game::prefs().SetInt(keys::kWas, 1);
        // The builder runs at each load, not here, so it sees the value ownPause has at that
        // moment. The counters belong to the fixture and survive a reload.
        w.scenes().add(5, "Battle", [this](eng::World& sw) {
            auto& stick = sw.create("Jostik");
            stick.transform.localPosition = {90, 70, 0};
            stick.add<eng::AnalogStick>();
            auto& z = sw.create("Zvuk");
            z.add<eng::UIRect>();
            z.add<eng::Image>();
            auto& fight = sw.create("FIGHT");
            fight.transform.localPosition = {60, 340, 0};
            fight.add<eng::UIRect>();
            fight.add<eng::Button>().onClick = [this] { ++fights; };
            auto& gameOver = sw.create("GameOver");
            gameOver.setActive(false);
            // Given a callback, the overlay passes the pause request on instead of freezing the
            // world itself.
            if (ownPause) game::addPauseOverlay(sw, [this] { ++ownPauses; });
            else game::addPauseOverlay(sw);
        });
    }
    void battle(float scale = 0.85f) {
        w.loadSceneNow(5);
        w.setTimeScale(scale);
        w.tick();
    }
    // Looked up on each call, because every battle() builds a new overlay and an old reference
    // would dangle.
    game::PauseOverlay& pause() { return *w.find("PauseControl")->get<game::PauseOverlay>(); }
    eng::AnalogStick& stick() { return *any("Jostik")->get<eng::AnalogStick>(); }

    // Has to be set before battle(), which is when the scene builder reads it.
    bool ownPause = false;
    int ownPauses = 0;
    int fights = 0;
};

TEST_F(PauseTest, EscFreezesAndRestoresTheTimeScale) {
    // A scale other than 1 tells a true restore from a plain reset to normal speed.
    battle(0.85f);
    EXPECT_FALSE(shown("PauseMenu"));
    key(eng::Key::Escape);
    EXPECT_TRUE(pause().Paused);
    EXPECT_TRUE(shown("PauseMenu"));
    EXPECT_EQ(w.timeScale(), 0.0f);
    EXPECT_FALSE(stick().enabled);
    double t = w.time();
    // At scale 0 thirty ticks add nothing to the scaled clock, so the two times can be compared
    // exactly.
    w.ticks(30);
    EXPECT_EQ(w.time(), t);
    key(eng::Key::Escape);
    EXPECT_FALSE(pause().Paused);
    EXPECT_FALSE(shown("PauseMenu"));
    EXPECT_EQ(w.timeScale(), 0.85f);
    EXPECT_TRUE(stick().enabled);
}

TEST_F(PauseTest, EveryWayInAndOut) {
    struct Case { const char* how; std::function<void(PauseTest&)> in, out; };
    const Case cases[] = {
        {"pad start", [](PauseTest& p) { p.key(eng::Key::PadStart); }, [](PauseTest& p) { p.key(eng::Key::PadStart); }},
        {"button, resume", [](PauseTest& p) { p.click("Pause"); }, [](PauseTest& p) { p.click("Resume"); }},
        {"esc, x", [](PauseTest& p) { p.key(eng::Key::Escape); }, [](PauseTest& p) { p.key(eng::Key::X); }},
        {"esc, b", [](PauseTest& p) { p.key(eng::Key::Escape); }, [](PauseTest& p) { p.key(eng::Key::PadB); }},
    };
    for (const Case& c : cases) {
        // Each case gets a newly built scene, so a way out that fails does not leave the next case
        // already paused.
        battle(1.0f);
        c.in(*this);
        EXPECT_TRUE(pause().Paused) << c.how;
        EXPECT_EQ(w.timeScale(), 0.0f) << c.how;
        c.out(*this);
        EXPECT_FALSE(pause().Paused) << c.how;
        EXPECT_EQ(w.timeScale(), 1.0f) << c.how;
    }
}

TEST_F(PauseTest, SoundFollowsTheSwitchRule) {
    battle();
    // 0.3 is not exactly 1 and so counts as off: the first click goes to 1 and stores 1, the
    // second goes to 0 and stores 0.
    eng::audio().setMasterVolume(0.3f);
    key(eng::Key::Escape);
    EXPECT_EQ(textOf("Sound"), "Звук: выкл");
    click("Sound");
    EXPECT_EQ(eng::audio().masterVolume(), 1.0f);
    EXPECT_EQ(pref(keys::kSnd), 1);
    EXPECT_EQ(textOf("Sound"), "Звук: вкл");
    EXPECT_TRUE(any("Zvuk")->get<eng::Image>()->color == game::ui::kWhite);
    click("Sound");
    EXPECT_EQ(eng::audio().masterVolume(), 0.0f);
    EXPECT_EQ(pref(keys::kSnd), 0);
    EXPECT_TRUE(any("Zvuk")->get<eng::Image>()->color == game::ui::kGrey);
    EXPECT_TRUE(pause().Paused);
}

TEST_F(PauseTest, ToMenuLoadsTheMenuAtFullSpeed) {
    battle(0.85f);
    key(eng::Key::Escape);
    click("ToMenu");
    // The click only requests the load; the ticks here carry it out. Neither the frozen 0 nor the
    // battle's 0.85 may reach the menu.
    settle();
    EXPECT_EQ(w.sceneIndex(), 0);
    EXPECT_EQ(w.timeScale(), 1.0f);
}

TEST_F(PauseTest, KeyboardReachesOnlyTheOverlay) {
    battle();
    key(eng::Key::Escape);
    EXPECT_EQ(focused(), "Resume");
    key(eng::Key::Down);
    EXPECT_EQ(focused(), "Sound");
    key(eng::Key::Up);
    key(eng::Key::Enter);
    EXPECT_FALSE(pause().Paused);
    // The battle's own button counts its presses, so 0 shows that neither the arrows nor Enter got
    // past the overlay.
    EXPECT_EQ(fights, 0);
}

TEST_F(PauseTest, NoPauseOverTheDefeatScreen) {
    // The scale is tiny but not 0, so a pause that wrongly went through would show up as a change
    // to 0.
    battle(0.001f);
    any("GameOver")->setActive(true);
    key(eng::Key::Escape);
    EXPECT_FALSE(pause().Paused);
    EXPECT_EQ(w.timeScale(), 0.001f);
}

TEST_F(PauseTest, ASceneWithItsOwnPauseGetsTheCalls) {
    ownPause = true;
    battle();
    key(eng::Key::Escape);
    key(eng::Key::PadStart);
    click("Pause");
    // One call each from Escape, the pad's start button and the "Pause" button.
    EXPECT_EQ(ownPauses, 3);
    EXPECT_EQ(any("PauseMenu"), nullptr);
    EXPECT_FALSE(pause().Paused);
    EXPECT_EQ(w.timeScale(), 0.85f);
}

TEST_F(PauseTest, SwitchSoundRule) {
    struct Case { float volume; bool on; int stored; };
    // Only a volume of exactly 1 is switched off. 0.99 and 2 both count as off and go to 1, which
    // also needs setMasterVolume to keep the 2 unclamped.
    const Case cases[] = {{0, true, 1}, {0.99f, true, 1}, {1, false, 0}, {2, true, 1}};
    for (const Case& c : cases) {
        eng::audio().setMasterVolume(c.volume);
        EXPECT_EQ(game::switchSound(), c.on) << c.volume;
        EXPECT_EQ(eng::audio().masterVolume(), c.on ? 1.0f : 0.0f);
        EXPECT_EQ(pref(keys::kSnd), c.stored);
    }
}

}  // namespace

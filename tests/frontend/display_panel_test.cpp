// The display settings in the menu: each switch steps through its values,
// shows the new one in the menu's language and stores it where the desktop
// program reads it; values set by hand in the file are mended on the next step.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/game_host.h"
#include "game/frontend/pref_keys.h"
#include "tests/frontend/menu_test_util.h"

namespace {

namespace keys = game::keys;

class DisplaySettings : public menutest::MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        game::prefs().SetInt(keys::kWas, 1);
    }
    void open(bool rus) {
        game::prefs().SetInt(keys::kRus, rus ? 1 : 0);
        start();
        click("Settings");
        click("DisplayOpen");
        ASSERT_TRUE(shown("DisplayPanel"));
    }
    // The switch's face: the button's own text.
    std::string face(const std::string& name) { return textOf(name); }
};

TEST_F(DisplaySettings, TheRendererStepsThroughAutoGlAndSoftware) {
    open(false);
    app::GameHost host;
    EXPECT_EQ(face("Renderer"), "Auto");
    EXPECT_EQ(host.rendererSetting(), "auto") << "nothing stored yet";
    const struct {
        const char* stored;
        const char* shown;
    } steps[] = {{"gl", "OpenGL"}, {"software", "Software"}, {"auto", "Auto"}, {"gl", "OpenGL"}};
    for (const auto& s : steps) {
        click("Renderer");
        EXPECT_EQ(game::prefs().GetString(keys::kRenderer, "?"), s.stored);
        EXPECT_EQ(host.rendererSetting(), s.stored);
        EXPECT_EQ(face("Renderer"), s.shown);
    }
}

TEST_F(DisplaySettings, VsyncAndTheFrameCapTakeEffectThroughTheHost) {
    open(true);
    app::GameHost host;
    EXPECT_TRUE(host.vsyncSetting());
    EXPECT_EQ(host.frameCap(), 60);
    EXPECT_EQ(face("Vsync"), "Вкл");
    click("Vsync");
    EXPECT_FALSE(host.vsyncSetting());
    EXPECT_EQ(face("Vsync"), "Выкл");
    click("Vsync");
    EXPECT_TRUE(host.vsyncSetting());
    // 60 by default, then up through the steps and round to the lowest.
    for (int cap : {120, 144, 240, 30, 60}) {
        click("FrameCap");
        EXPECT_EQ(host.frameCap(), cap);
        EXPECT_EQ(face("FrameCap"), std::to_string(cap));
    }
}

// A cap set by hand: one inside the domain steps to the next step up; one
// outside reads as the default, 60.
TEST_F(DisplaySettings, HandSetCapsAreMended) {
    const struct {
        int stored;
        int shown, next;
    } cases[] = {{100, 100, 120}, {239, 239, 240}, {30, 30, 60}, {5, 60, 120}, {1000, 60, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        game::prefs().openMemory();
        game::prefs().SetInt(keys::kWas, 1);
        game::prefs().SetInt(keys::kFrameCap, c.stored);
        open(false);
        EXPECT_EQ(face("FrameCap"), std::to_string(c.shown));
        click("FrameCap");
        EXPECT_EQ(app::GameHost().frameCap(), c.next);
    }
}

TEST_F(DisplaySettings, BackClosesThePanel) {
    open(false);
    key(eng::Key::Escape);
    EXPECT_FALSE(shown("DisplayPanel"));
    EXPECT_EQ(app::GameHost().frameCap(), 60) << "closing changes nothing";
}

}  // namespace

// The defeat screen's ways out in every battle, through the real scenes: the
// battle is lost through its controller's own HP rule, then one button is
// pressed, by a finger or from the keyboard, and the game must land where
// that button says.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/game.h"
#include "game/heart/hp_owner.h"
#include "game/scenes.h"
#include "game/shell/defeat_screen.h"

namespace {

using eng::Key;

enum class Lands {
    Menu,     // the main menu
    Again,    // the same battle, loaded afresh
    Revived,  // the same battle goes on, its one revive spent, after a video
    Video,    // a video plays over the defeat screen, which stays
    Stays     // nothing: the defeat screen still shows
};

const char* landsName(Lands l) {
    switch (l) {
    case Lands::Menu: return "the menu";
    case Lands::Again: return "the battle again";
    case Lands::Revived: return "revived";
    case Lands::Video: return "a video";
    case Lands::Stays: return "the defeat screen";
    }
    return "?";
}

struct ButtonCase {
    const char* scene;
    const char* press;      // a button's name to click, or empty for `keys`
    std::vector<Key> keys;  // pressed one a tick apart
    Lands lands;
};

std::string caseName(const ButtonCase& c) {
    std::string s = std::string(c.scene) + (c.press[0] ? std::string(" click ") + c.press : " keys");
    for (Key k : c.keys) s += std::string(" ") + eng::keyName(k);
    return s + " -> " + landsName(c.lands);
}

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << caseName(c); }

eng::GameObject* shown(eng::World& w, const std::string& name) {
    for (eng::GameObject* o : w.objects())
        if (o->name() == name && !o->isDestroying() && o->activeInHierarchy()) return o;
    return nullptr;
}

game::HpOwner* owner(eng::World& w) {
    eng::GameObject* canvas = w.find("Canvas");
    if (!canvas) return nullptr;
    for (auto& c : canvas->components())
        if (auto* o = dynamic_cast<game::HpOwner*>(c.get())) return o;
    return nullptr;
}

game::DefeatScreen* screen(eng::World& w) {
    eng::GameObject* canvas = w.find("Canvas");
    if (!canvas) return nullptr;
    for (auto& c : canvas->components())
        if (auto* d = dynamic_cast<game::DefeatScreen*>(c.get())) return d;
    return nullptr;
}

class DefeatButtons : public ::testing::TestWithParam<ButtonCase> {
protected:
    eng::World w{3};

    void SetUp() override {
        game::Config cfg;
        cfg.adsProvider = "intermission";  // the video is always to be had
        game::init(cfg);
        game::prefs().Set({{"Rus", 0}, {"Was", 1}, {"Snd", 0}});
        game::registerScenes(w.scenes());
    }
    void TearDown() override { game::init(game::Config{}); }

    // Loads `scene`, lets it start, and loses it: the HP drops to nothing and
    // the controller is told, as a hit tells it.
    void lose(const char* scene) {
        w.loadSceneNow(scene);
        w.ticks(30);
        game::HpOwner* o = owner(w);
        ASSERT_NE(o, nullptr) << scene;
        o->Hp = 0;
        o->HpChanged();
        w.ticks(3);
        ASSERT_NE(shown(w, "GameOver"), nullptr) << "lost, so the defeat screen shows";
    }
    void click(const std::string& name) {
        eng::GameObject* o = shown(w, name);
        ASSERT_NE(o, nullptr) << "no " << name << " on the defeat screen";
        eng::Vec2 p = o->transform.position().xy();
        eng::InputFrame down, up;
        down.events.push_back({eng::InputEvent::PointerDown, p.x, p.y, Key::None});
        up.events.push_back({eng::InputEvent::PointerUp, p.x, p.y, Key::None});
        w.tick(down);
        w.tick(up);
    }
    void key(Key k) {
        eng::InputFrame down, up;
        down.events.push_back({eng::InputEvent::KeyDown, 0, 0, k});
        up.events.push_back({eng::InputEvent::KeyUp, 0, 0, k});
        w.tick(down);
        w.tick(up);
    }
};

TEST_P(DefeatButtons, LandWhereTheySay) {
    const ButtonCase& c = GetParam();
    lose(c.scene);
    if (HasFatalFailure()) return;
    const eng::GameObject* lostCanvas = w.find("Canvas");
    const int videos = game::ads().shown();
    if (c.press[0]) click(c.press);
    for (Key k : c.keys) key(k);
    if (HasFatalFailure()) return;
    w.ticks(6);

    switch (c.lands) {
    case Lands::Menu:
        EXPECT_EQ(w.sceneName(), "SampleScene");
        EXPECT_EQ(w.timeScale(), 1.0f);
        break;
    case Lands::Again: {
        EXPECT_EQ(w.sceneName(), c.scene);
        EXPECT_NE(w.find("Canvas"), lostCanvas) << "loaded afresh";
        EXPECT_EQ(shown(w, "GameOver"), nullptr);
        game::DefeatScreen* d = screen(w);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->IsGameOver);
        EXPECT_FALSE(d->IsUsed) << "a new battle has its revive again";
        EXPECT_GT(owner(w)->Hp, 1);
        EXPECT_EQ(w.timeScale(), 1.0f);
        break;
    }
    case Lands::Revived: {
        EXPECT_EQ(w.sceneName(), c.scene);
        EXPECT_EQ(w.find("Canvas"), lostCanvas) << "the same run goes on";
        EXPECT_EQ(shown(w, "GameOver"), nullptr);
        game::DefeatScreen* d = screen(w);
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->IsGameOver && d->TakStop);
        EXPECT_TRUE(d->IsUsed);
        EXPECT_GT(owner(w)->Hp, 1);
        EXPECT_EQ(game::ads().shown(), videos + 1) << "the revive is paid with a video";
        break;
    }
    case Lands::Video:
        EXPECT_EQ(w.sceneName(), c.scene);
        EXPECT_NE(shown(w, "GameOver"), nullptr);
        EXPECT_EQ(game::ads().shown(), videos + 1);
        EXPECT_EQ(game::keys::defeatTaps(), -1) << "the count starts again after a video";
        break;
    case Lands::Stays:
        EXPECT_EQ(w.sceneName(), c.scene);
        EXPECT_EQ(w.find("Canvas"), lostCanvas);
        EXPECT_NE(shown(w, "GameOver"), nullptr);
        EXPECT_EQ(game::ads().shown(), videos);
        break;
    }
}

// The revive is one per run: a second defeat offers only the other two, and
// the arrows keep to them.
class SecondDefeat : public DefeatButtons {};

TEST_P(SecondDefeat, OffersNoReviveAndTheKeysKeepToTheRest) {
    const char* scene = GetParam().scene;
    lose(scene);
    if (HasFatalFailure()) return;
    click("Revive");
    w.ticks(6);
    ASSERT_EQ(shown(w, "GameOver"), nullptr) << "revived";
    // The revive's video plays to its end first.
    for (int t = 0; t < 60 * 30 && shown(w, "AdSkip"); ++t) w.tick();
    ASSERT_EQ(shown(w, "AdSkip"), nullptr);
    game::HpOwner* o = owner(w);
    o->Hp = 0;
    o->HpChanged();
    w.ticks(3);
    ASSERT_NE(shown(w, "GameOver"), nullptr) << "lost again";
    EXPECT_EQ(shown(w, "Revive"), nullptr);
    EXPECT_NE(shown(w, "Restart"), nullptr);
    EXPECT_NE(shown(w, "ToMenu"), nullptr);
    const int videos = game::ads().shown();
    key(Key::Enter);
    w.ticks(3);
    EXPECT_EQ(w.sceneName(), scene) << "no button is pressed before an arrow";
    EXPECT_EQ(game::ads().shown(), videos);
    key(Key::Right);
    key(Key::Enter);
    w.ticks(6);
    EXPECT_EQ(w.sceneName(), "SampleScene") << "from the restart the arrow goes round to the menu";
}

INSTANTIATE_TEST_SUITE_P(Arenas, SecondDefeat,
                         ::testing::Values(ButtonCase{"TimedArena", "", {}, Lands::Stays},
                                           ButtonCase{"WaveArena", "", {}, Lands::Stays}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                             return std::string(info.param.scene);
                         });

// The first arrow only shows where the focus is; from then on the arrows go
// round the row of shown buttons. A confirm key pressed before any arrow (as
// the heart falls) does nothing.
INSTANTIATE_TEST_SUITE_P(
    Modes, DefeatButtons,
    ::testing::Values(
        // The story battles: to the menu (left) and again (right); no revive.
        ButtonCase{"Vurdalak", "ToMenu", {}, Lands::Menu},
        ButtonCase{"Vurdalak", "Restart", {}, Lands::Again},
        ButtonCase{"Vurdalak", "", {Key::Enter}, Lands::Stays},
        ButtonCase{"Vurdalak", "", {Key::Left, Key::Enter}, Lands::Menu},
        ButtonCase{"Vurdalak", "", {Key::Left, Key::Right, Key::Enter}, Lands::Again},
        // Every third tap on the screen (Z is one) plays a video.
        ButtonCase{"Vurdalak", "", {Key::Z, Key::Z}, Lands::Stays},
        ButtonCase{"Vurdalak", "", {Key::Z, Key::Z, Key::Z}, Lands::Video},
        ButtonCase{"CapitanBattle", "ToMenu", {}, Lands::Menu},
        ButtonCase{"CapitanBattle", "Restart", {}, Lands::Again},
        ButtonCase{"CapitanBattle", "", {Key::Left, Key::Enter}, Lands::Menu},
        ButtonCase{"CapitanBattle", "", {Key::Left, Key::Right, Key::Enter}, Lands::Again},
        ButtonCase{"CapitanBattle", "", {Key::Z, Key::Z, Key::Z}, Lands::Video},
        // The arenas: again (left), the revive by video (middle, where the
        // focus rests), to the menu (right).
        ButtonCase{"TimedArena", "Restart", {}, Lands::Again},
        ButtonCase{"TimedArena", "Revive", {}, Lands::Revived},
        ButtonCase{"TimedArena", "ToMenu", {}, Lands::Menu},
        ButtonCase{"TimedArena", "", {Key::Enter}, Lands::Stays},
        ButtonCase{"TimedArena", "", {Key::Left, Key::Enter}, Lands::Again},
        ButtonCase{"TimedArena", "", {Key::Right, Key::Enter}, Lands::Menu},
        ButtonCase{"TimedArena", "", {Key::Left, Key::Right, Key::Enter}, Lands::Revived},
        ButtonCase{"WaveArena", "Restart", {}, Lands::Again},
        ButtonCase{"WaveArena", "Revive", {}, Lands::Revived},
        ButtonCase{"WaveArena", "ToMenu", {}, Lands::Menu},
        ButtonCase{"WaveArena", "", {Key::Enter}, Lands::Stays},
        ButtonCase{"WaveArena", "", {Key::Left, Key::Enter}, Lands::Again},
        ButtonCase{"WaveArena", "", {Key::Right, Key::Enter}, Lands::Menu},
        ButtonCase{"WaveArena", "", {Key::Left, Key::Right, Key::Enter}, Lands::Revived}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) {
        const std::string s = caseName(info.param);
        std::string out;
        for (char ch : s) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return out + "_" + std::to_string(info.index);
    });

}  // namespace

// The player's keys: what a binding does to the keys the game sees, the rules
// of binding (a key moves, the last key of an action stays, some keys are the
// game's), a binding made in the settings and kept, and a script's key press
// following it while the gamepad keeps its layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/game_host.h"
#include "engine/input.h"
#include "engine/log.h"
#include "game/frontend/comfort.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "tests/practice/practice_fixture.h"
#include "tests/support/scenario.h"

namespace {

using eng::Key;
namespace comfort = game::comfort;
using comfort::Action;
namespace keys = game::keys;

class ComfortKeys : public ::testing::Test {
protected:
    void SetUp() override { game::prefs().openMemory(); }
    void TearDown() override { game::prefs().openMemory(); }
    static eng::KeyMap map() { return comfort::keyMap(comfort::bindings()); }
};

TEST_F(ComfortKeys, TodaysKeysByDefault) {
    eng::KeyMap m = map();
    struct Case { Key pressed, seen; };
    // Every key as it is: WASD steer the stick but do not move the menu's focus.
    const Case cases[] = {{Key::Z, Key::Z},         {Key::Enter, Key::Enter},   {Key::Space, Key::Space},
                          {Key::X, Key::X},         {Key::Escape, Key::Escape}, {Key::Left, Key::Left},
                          {Key::A, Key::A},         {Key::W, Key::W},           {Key::S, Key::S},
                          {Key::D, Key::D},         {Key::F11, Key::F11},       {Key::Q, Key::Q},
                          {Key::PadA, Key::PadA},   {Key::PadStart, Key::PadStart}};
    for (const Case& c : cases) EXPECT_EQ(m(c.pressed), c.seen) << eng::keyName(c.pressed);
    EXPECT_EQ(comfort::keysText(comfort::bindings().of(Action::Confirm), false), "Z / Enter / Space");
    EXPECT_EQ(comfort::keysText(comfort::bindings().of(Action::Confirm), true), "Z / Ввод / Пробел");
    EXPECT_EQ(comfort::keysText({Key::PadA, Key::F11, Key::Num5}, true), "Кнопка A / F11 / 5");
}

TEST_F(ComfortKeys, BindingMovesAKeyAndKeepsEveryActionReachable) {
    struct Step {
        Action action;
        Key key;
        comfort::BindResult result;
        Action check;
        std::vector<Key> keys;  // of `check` afterwards
    };
    const Step steps[] = {
        // Confirm on K alone: Z, Enter and Space confirm no more.
        {Action::Confirm, Key::K, comfort::BindResult::Bound, Action::Confirm, {Key::K}},
        // Back takes Z; Confirm keeps K.
        {Action::Back, Key::Z, comfort::BindResult::Bound, Action::Back, {Key::Z}},
        // K is Confirm's only key: Back cannot take it.
        {Action::Back, Key::K, comfort::BindResult::LastKey, Action::Confirm, {Key::K}},
        // Left gives up A to Up, keeps its arrow.
        {Action::Up, Key::A, comfort::BindResult::Bound, Action::Left, {Key::Left}},
        // The game's own keys and the gamepad are not for binding.
        {Action::Pause, Key::F11, comfort::BindResult::Reserved, Action::Pause, {Key::Escape}},
        {Action::Pause, Key::PadStart, comfort::BindResult::Reserved, Action::Pause, {Key::Escape}},
        {Action::Pause, Key::None, comfort::BindResult::Reserved, Action::Pause, {Key::Escape}},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(comfort::bind(s.action, s.key), s.result) << comfort::nameKey(s.action) << " " << eng::keyName(s.key);
        EXPECT_EQ(comfort::bindings().of(s.check), s.keys) << comfort::nameKey(s.check);
    }
    eng::KeyMap m = map();
    EXPECT_EQ(m(Key::K), Key::Z);
    EXPECT_EQ(m(Key::Z), Key::X);
    EXPECT_EQ(m(Key::Enter), Key::None);
    EXPECT_EQ(m(Key::X), Key::None);
    EXPECT_EQ(m(Key::A), Key::Up);
    EXPECT_EQ(game::prefs().GetString(keys::kKeyConfirm, ""), "k");
    EXPECT_EQ(game::prefs().GetString(keys::kKeyBack, ""), "z");

    comfort::resetKeys();
    EXPECT_EQ(comfort::bindings().of(Action::Confirm), (std::vector<Key>{Key::Z, Key::Enter, Key::Space}));
    EXPECT_EQ(map()(Key::Z), Key::Z);
}

// A hand-edited store: unknown names are dropped, a key under two actions
// counts for the first, an action left with nothing gets its free defaults.
TEST_F(ComfortKeys, AnEditedStoreReadsSafely) {
    game::prefs().SetString(keys::kKeyConfirm, "z,bogus,,z,f11,pad_a");
    game::prefs().SetString(keys::kKeyBack, "z");
    game::prefs().SetString(keys::kKeyUp, "");
    comfort::Bindings b = comfort::bindings();
    EXPECT_EQ(b.of(Action::Confirm), std::vector<Key>{Key::Z});
    EXPECT_EQ(b.of(Action::Back), std::vector<Key>{Key::X});
    EXPECT_EQ(b.of(Action::Up), (std::vector<Key>{Key::Up, Key::W}));
}

// A stored binding cannot take every key from the other actions: each keeps
// at least one, as the settings panel allows.
TEST_F(ComfortKeys, AStoredBindingCannotLockAnActionOut) {
    struct Case {
        const char* key;
        const char* stored;
    } cases[] = {
        {keys::kKeyConfirm, "x,escape,left,right,up,down,a,d,w,s"},
        {keys::kKeyConfirm, "x,escape,left,a,right,d,up,w,down,s,z"},
        {keys::kKeyBack, "z,enter,space,escape,left,a"},
        {keys::kKeyConfirm, "x"},  // Back's only key: one of them must give way
    };
    for (const Case& c : cases) {
        game::prefs().openMemory();
        game::prefs().SetString(c.key, c.stored);
        comfort::Bindings b = comfort::bindings();
        std::vector<Key> all;
        for (int i = 0; i < comfort::kActions; ++i) {
            EXPECT_FALSE(b.keys[i].empty()) << c.stored << ": " << comfort::nameKey(Action(i));
            for (Key k : b.keys[i]) {
                EXPECT_EQ(std::count(all.begin(), all.end(), k), 0) << c.stored << ": a key in two actions";
                all.push_back(k);
            }
        }
    }
    // What could stay stays: Confirm keeps the keys nobody needs back.
    game::prefs().openMemory();
    game::prefs().SetString(keys::kKeyConfirm, "x,escape,left,right,up,down,a,d,w,s,q");
    comfort::Bindings b = comfort::bindings();
    EXPECT_EQ(b.of(Action::Back), std::vector<Key>{Key::X});
    EXPECT_EQ(b.of(Action::Pause), std::vector<Key>{Key::Escape});
    EXPECT_EQ(b.of(Action::Left), (std::vector<Key>{Key::Left, Key::A}));
    EXPECT_EQ(b.of(Action::Confirm), std::vector<Key>{Key::Q});
}

// The engine's side: a key pressed stands for the key it is bound to, in
// presses, holds, taps and releases; an unbound key does nothing; the key as
// pressed stays readable for a binding screen.
TEST(ComfortInput, TheMapStandsBetweenTheKeyboardAndTheGame) {
    eng::Input in;
    eng::KeyMap m;
    m.bind(Key::K, Key::Z);
    m.bind(Key::Z, Key::None);
    in.setKeyMap(m);
    eng::InputFrame down, up;
    down.events.push_back({eng::InputEvent::KeyDown, 0, 0, Key::K});
    in.begin(down);
    EXPECT_TRUE(in.keyPressed(Key::Z));
    EXPECT_TRUE(in.keyHeld(Key::Z));
    EXPECT_TRUE(in.tap());
    EXPECT_FALSE(in.keyPressed(Key::K));
    EXPECT_EQ(in.rawPress(), Key::K);
    up.events.push_back({eng::InputEvent::KeyUp, 0, 0, Key::K});
    in.begin(up);
    EXPECT_FALSE(in.keyHeld(Key::Z));
    EXPECT_EQ(in.rawPress(), Key::None);
    eng::InputFrame z;
    z.events.push_back({eng::InputEvent::KeyDown, 0, 0, Key::Z});
    in.begin(z);
    EXPECT_FALSE(in.tap());
    EXPECT_FALSE(in.keyPressed(Key::Z));
    EXPECT_EQ(in.rawPress(), Key::Z);
    in.reset();
    EXPECT_EQ(in.keyMap(), m) << "a reset forgets the keys, not the map";
}

class ComfortPanelKeys : public practicetest::PracticeWorld {};

// Bound in the settings: the button listens, the next key is its new key,
// the store keeps it, and the menu follows it at once and after a restart.
TEST_F(ComfortPanelKeys, ABindingMadeInTheSettingsIsKeptAndUsed) {
    start();
    menu().Button(4);
    ASSERT_TRUE(shown("ComfortPanel"));
    EXPECT_EQ(textOf("KeyConfirm"), "Выбор: Z / Ввод / Пробел");
    click("KeyConfirm");
    EXPECT_EQ(textOf("KeyConfirm"), "Выбор: жми клавишу…");
    // While it listens an arrow moves nothing and X closes nothing: it is the answer.
    key(Key::K);
    EXPECT_EQ(textOf("KeyConfirm"), "Выбор: K");
    EXPECT_EQ(textOf("ComfortStatus"), "Готово.");
    EXPECT_EQ(game::prefs().GetString(keys::kKeyConfirm, ""), "k");
    click("KeyBack");
    key(Key::Escape);
    EXPECT_EQ(textOf("ComfortStatus"), "Это единственная клавиша другого действия.");
    EXPECT_EQ(textOf("KeyBack"), "Назад: X");
    EXPECT_TRUE(shown("ComfortPanel")) << "the Escape was only listened to";

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        menu().Button(menu().numed);  // closed
        w.setFocus(nullptr);
        key(Key::Down);
        ASSERT_FALSE(focused().empty());
        const std::string target = focused();
        key(Key::Z);
        EXPECT_EQ(menu().numed, -1) << "Z confirms no more";
        EXPECT_EQ(w.sceneName(), "SampleScene");
        w.setFocus(nullptr);
        for (int i = 0; i < 8 && focused() != "Practice"; ++i) key(Key::Down);
        ASSERT_EQ(focused(), "Practice");
        key(Key::K);
        EXPECT_EQ(menu().numed, 3) << "K confirms";
        // Kept: a fresh start of the menu reads the same keys.
        start();
        menu().Button(4);
    }
}

// A script's key press follows the stored keys; the gamepad keeps its layout.
class ComfortScriptKeys : public testing_support::ScenarioTest {
protected:
    ComfortScriptKeys() : ScenarioTest("comfort_keys") {}
    void SetUp() override {
        eng::debugLog().echo = false;
        ScenarioTest::SetUp();
    }
};

TEST_F(ComfortScriptKeys, AReboundKeyChangesWhatAScriptsKeyPressDoes) {
    struct Case {
        const char* prefs;
        const char* press;
        int numed;  // the panel the press opened, -1 for none
        const char* scene;
    };
    // The menu opens on its first play button; five downs reach the settings
    // button (the other play buttons and practice before it); the press is made there.
    const Case cases[] = {
        {"", "z", 0, "SampleScene"},
        {"pref str KeyConfirm k\n", "z", -1, "SampleScene"},
        {"pref str KeyConfirm k\n", "k", 0, "SampleScene"},
        {"pref str KeyConfirm k\n", "pad_a", 0, "SampleScene"},
        // The downs went nowhere: the press starts the first battle.
        {"pref str KeyDown j\n", "z", -1, "Vurdalak"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefs) + c.press);
        std::filesystem::remove_all(dir_ / "data");  // no binding left from the case before
        app::GameHost host;
        std::string script = std::string("pref int Was 1\n") + c.prefs + "wait 0.3\n";
        for (int i = 0; i < 5; ++i) script += "key down\nframes 2\n";
        script += std::string("key ") + c.press + "\nframes 3\ndump\n";
        std::vector<eng::Json> d = runScript(host, {"--headless", "--scene", "0"}, script);
        ASSERT_GE(d.size(), 1u);
        EXPECT_EQ(d[0]["scene"], c.scene);
        if (std::string(c.scene) == "SampleScene") {
            EXPECT_EQ(d[0]["fields"]["MainMenu"]["numed"], c.numed);
        }
    }
}

}  // namespace

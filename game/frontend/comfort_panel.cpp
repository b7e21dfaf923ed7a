/*
 * Builds the menu's comfort page and turns its clicks into stored options. Each switch writes
 * through the comfort functions and then calls refresh(), which reads the store again and rewrites
 * the captions, so the labels keep no state of their own. Rebinding a key spans ticks: Listen()
 * notes the action and mutes the keyboard, Update() waits for a raw press and passes it to
 * comfort::bind, and stopListening() puts the stored key map back.
 */
#include "game/frontend/comfort_panel.h"

#include <string>

#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/frontend/ui_kit.h"
#include "game/text.h"

namespace game {

namespace {

constexpr int kOrder = 10;
const char* kTable = "comfort";

const std::string& say(const char* key, bool rus) { return line(kTable, key, Variant{rus}); }

// Both 0.5 and 0.75 are exact in binary, so == is enough here; any other value reads as 1×.
std::string speedText(float s) { return s == 0.5f ? "0.5×" : s == 0.75f ? "0.75×" : "1×"; }

// While a key is awaited no key does anything else: every key stands for
// none, the gamepad keeps its buttons (B stops listening).
eng::KeyMap listeningMap() {
    eng::KeyMap m;
    for (size_t k = 1; k < size_t(eng::Key::Count); ++k) {
        eng::Key key = eng::Key(k);
        // The range test leans on the order of the enum between PadA and PadDown; PadBack is
        // tested by itself, so it need not lie in that range.
        if ((key >= eng::Key::PadA && key <= eng::Key::PadDown) || key == eng::Key::PadBack) continue;
        m.bind(key, eng::Key::None);
    }
    return m;
}

}  // namespace

// A label whose Ref no longer resolves is skipped. KeyLabels is indexed by action number, and the
// loop stops at the shorter of labels and actions, so a half-filled list does no harm. The row
// being listened for shows the prompt in place of its keys.
void ComfortPanel::refresh() {
    if (eng::Text* t = Flashing.get()) t->text = say(comfort::reducedFlashing() ? "on" : "off", rus);
    if (eng::Text* t = Palette.get()) t->text = say(comfort::colourBlind() ? "on" : "off", rus);
    if (eng::Text* t = Speed.get()) t->text = speedText(comfort::practiceSpeed());
    comfort::Bindings b = comfort::bindings();
    for (size_t i = 0; i < KeyLabels.size() && int(i) < comfort::kActions; ++i) {
        const comfort::Action a = comfort::Action(i);
        std::string keys = int(i) == Listening ? say("press_key", rus) : comfort::keysText(b.of(a), rus);
        if (eng::Text* t = KeyLabels[i].get()) t->text = say(comfort::nameKey(a), rus) + ": " + keys;
    }
}

void ComfortPanel::SwitchFlashing() {
    comfort::setReducedFlashing(!comfort::reducedFlashing());
    refresh();
}

void ComfortPanel::SwitchPalette() {
    comfort::setColourBlind(!comfort::colourBlind());
    refresh();
}

void ComfortPanel::SwitchSpeed() {
    comfort::nextPracticeSpeed();
    refresh();
}

// A call with another action while one is waiting moves the wait to the new one; only the same
// action again cancels it.
void ComfortPanel::Listen(int action) {
    if (Listening == action) {
        stopListening();
        refresh();
        return;
    }
    Listening = action;
    // The key that pressed this button is not the answer: listen from the next tick.
    listenFrom_ = eng::world().tickCount() + 1;
    eng::world().setKeyMap(listeningMap());
    if (eng::Text* t = Status.get()) t->text.clear();
    refresh();
}

// The map is rebuilt from the store, so a new binding must be stored before this runs to take
// effect with it.
void ComfortPanel::stopListening() {
    Listening = -1;
    eng::world().setKeyMap(comfort::keyMap(comfort::bindings()));
}

void ComfortPanel::ResetKeys() {
    stopListening();
    comfort::resetKeys();
    if (eng::Text* t = Status.get()) t->text = say("bound", rus);
    refresh();
}

void ComfortPanel::Update() {
    if (Listening < 0) return;
    eng::World& w = eng::world();
    // A hidden panel takes no key. If the button was pressed at tick 100, listenFrom_ is 101, so
    // the press still seen during tick 100 is passed over.
    if (!gameObject().activeInHierarchy() || w.tickCount() < listenFrom_) return;
    const eng::Input& in = w.input();
    // Pad B or a pointer press gives up the wait and leaves the bindings as they were.
    if (in.keyPressed(eng::Key::PadB) || in.pointerDown()) {
        stopListening();
        refresh();
        return;
    }
    // The map in force turns the keyboard's keys into None, so the answer has to be read raw.
    eng::Key k = in.rawPress();
    if (k == eng::Key::None) return;
    const comfort::Action a = comfort::Action(Listening);
    comfort::BindResult r = comfort::bind(a, k);
    stopListening();
    // A refused key also ends the wait, and the status line tells why. If Left has only the key A,
    // pressing A for Right gives LastKey and both actions keep their keys.
    const char* said = r == comfort::BindResult::Bound      ? "bound"
                       : r == comfort::BindResult::Reserved ? "reserved"
                                                            : "last_key";
    if (eng::Text* t = Status.get()) t->text = say(said, rus);
    refresh();
}

eng::GameObject& buildComfortPanel(eng::World& w, bool rus) {
    eng::GameObject& p = ui::menuPanel(w, "ComfortPanel", say("comfort", rus), kOrder);
    auto& panel = p.add<ComfortPanel>();
    panel.rus = rus;
    // The buttons hold a Ref, not a plain reference, so a click after the component is gone finds
    // null and does nothing.
    eng::Ref<ComfortPanel> me = panel.ref<ComfortPanel>();
    auto act = [me](void (ComfortPanel::*op)()) {
        return [me, op] {
            if (ComfortPanel* c = me.get()) (c->*op)();
        };
    };
    const float cap = 350, btn = 556;  // captions clear of the panel's frame
    // Makes one caption and button pair and returns the button's text, left empty here for
    // refresh() to fill.
    auto row = [&](const char* name, const char* key, float y, void (ComfortPanel::*op)()) {
        ui::label(w, std::string(name) + "Caption", &p, {cap, y}, {190, 20}, kOrder, say(key, rus), 12, ui::kWhite, 0);
        eng::Button& b = ui::button(w, name, &p, {btn, y}, {110, 22}, kOrder, "", 12, act(op));
        return ui::textOf(&b.gameObject())->ref<eng::Text>();
    };
    panel.Flashing = row("Flashing", "flashing", 292, &ComfortPanel::SwitchFlashing);
    ui::label(w, "FlashingHint", &p, {432, 274}, {380, 12}, kOrder, say("flashing_hint", rus), 8, ui::kGrey);
    panel.Palette = row("Palette", "palette", 252, &ComfortPanel::SwitchPalette);
    ui::label(w, "PaletteHint", &p, {432, 234}, {380, 12}, kOrder, say("palette_hint", rus), 8, ui::kGrey);
    panel.Speed = row("Speed", "speed", 212, &ComfortPanel::SwitchSpeed);

    ui::label(w, "KeysCaption", &p, {432, 188}, {380, 16}, kOrder, say("keys", rus), 12, ui::kYellow);
    // Confirm, back and pause on the left, the four moves on the right.
    const char* names[comfort::kActions] = {"KeyConfirm", "KeyBack", "KeyPause", "KeyLeft",
                                            "KeyRight", "KeyUp", "KeyDown"};
    for (int i = 0; i < comfort::kActions; ++i) {
        const bool left = i < 3;
        const int slot = left ? i : i - 3;
        // Rows go down in steps of 26. Action 4 is slot 1 of the right column, at (532, 138); the
        // fourth slot on the left, at y 86, is free and holds the reset button.
        eng::Vec2 at{left ? 334.0f : 532.0f, 164.0f - 26.0f * float(slot)};
        eng::Button& b = ui::button(w, names[i], &p, at, {190, 22}, kOrder, "", 9, [me, i] {
            if (ComfortPanel* c = me.get()) c->Listen(i);
        });
        // Pushed in action order, which refresh() relies on when it uses the index as the action.
        panel.KeyLabels.push_back(ui::textOf(&b.gameObject())->ref<eng::Text>());
    }
    ui::button(w, "ResetKeys", &p, {334, 86}, {190, 22}, kOrder, say("reset_keys", rus), 9,
               act(&ComfortPanel::ResetKeys));
    const Variant vc{rus, keys::cultured()};
    ui::label(w, "KeysHint", &p, {432, 56}, {380, 24}, kOrder, line(kTable, "keys_hint", vc), 9, ui::kGrey);
    panel.Status = ui::label(w, "ComfortStatus", &p, {432, 36}, {380, 14}, kOrder, "", 9, ui::kOrange).ref<eng::Text>();
    // Runs after the labels are stored in the panel; before that there would be nothing to write
    // to.
    panel.refresh();
    p.setActive(false);
    return p;
}

}  // namespace game

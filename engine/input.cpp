/*
 * Turns a tick's raw events into the state the game polls. Each key event passes through the key
 * map before it touches the pressed and held arrays, so later queries see mapped keys. Presses and
 * taps last one tick, while held keys, the pointer position and the pad axis carry over until an
 * event changes them.
 */
#include "engine/input.h"

namespace eng {

namespace {
const char* kNames[] = {"none", "z", "x", "enter", "escape", "space", "left", "right", "up", "down",
                        "w", "a", "s", "d", "f11", "pad_a", "pad_b", "pad_start", "pad_left",
                        "pad_right", "pad_up", "pad_down",
                        "b", "c", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r",
                        "t", "u", "v", "y", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                        "tab", "backspace", "shift", "ctrl", "alt", "f12", "pad_back", "pad_changed"};
// The table is indexed by Key, so its order must follow the enum; this check catches a differing
// count but not swapped entries.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(Key::Count));
}

Key keyFromName(const std::string& name) {
    // Starts past "none", which gives Key::None through the final return, as an unknown name does.
    for (size_t i = 1; i < size_t(Key::Count); ++i)
        if (name == kNames[i]) return Key(i);
    if (name == "esc") return Key::Escape;
    if (name == "return") return Key::Enter;
    return Key::None;
}

const char* keyName(Key k) { return kNames[size_t(k)]; }

void KeyMap::reset() {
    for (size_t i = 0; i < to_.size(); ++i) to_[i] = Key(i);
}

void Input::reset() {
    // The assignment below replaces every member, so the player's bindings are set aside first.
    KeyMap m = map_;
    *this = Input();
    map_ = m;
}

void Input::begin(const InputFrame& f) {
    tap_ = pointerDown_ = pointerUp_ = false;
    pressed_.fill(false);
    rawPress_ = Key::None;
    for (const InputEvent& raw : f.events) {
        InputEvent e = raw;
        if (e.type == InputEvent::KeyDown || e.type == InputEvent::KeyUp) {
            // Taken before mapping, so a key bound to None is still reported here although the
            // game never sees it.
            if (e.type == InputEvent::KeyDown && rawPress_ == Key::None) rawPress_ = e.key;
            e.key = map_(e.key);
            if (e.key == Key::None) continue;
        }
        switch (e.type) {
        case InputEvent::PointerDown:
            pointer_ = {e.x, e.y};
            pointerDown_ = tap_ = true;
            pointerHeld_ = true;
            break;
        case InputEvent::PointerUp:
            pointer_ = {e.x, e.y};
            pointerUp_ = true;
            pointerHeld_ = false;
            break;
        case InputEvent::PointerMove: pointer_ = {e.x, e.y}; break;
        case InputEvent::KeyDown:
            // A repeated KeyDown for a key already held is not a new press.
            if (!held_[size_t(e.key)]) pressed_[size_t(e.key)] = true;
            held_[size_t(e.key)] = true;
            // The gamepad's A confirms as the keyboard's keys do, so it also advances text.
            if (e.key == Key::Z || e.key == Key::Enter || e.key == Key::Space || e.key == Key::PadA) tap_ = true;
            break;
        // Leaves pressed_ alone, so a key that goes down and up within one frame still counts as
        // pressed.
        case InputEvent::KeyUp: held_[size_t(e.key)] = false; break;
        case InputEvent::PadAxis: pad_ = {e.x, e.y}; break;
        case InputEvent::TapNoPos: tap_ = true; break;
        }
    }
}

// Opposite keys cancel to zero, and y grows upwards. Right with Up gives (1, 1), normalised to
// about (0.71, 0.71), so diagonals are no faster.
Vec2 Input::keyAxis() const {
    Vec2 v;
    if (keyHeld(Key::Left) || keyHeld(Key::A) || keyHeld(Key::PadLeft)) v.x -= 1;
    if (keyHeld(Key::Right) || keyHeld(Key::D) || keyHeld(Key::PadRight)) v.x += 1;
    if (keyHeld(Key::Down) || keyHeld(Key::S) || keyHeld(Key::PadDown)) v.y -= 1;
    if (keyHeld(Key::Up) || keyHeld(Key::W) || keyHeld(Key::PadUp)) v.y += 1;
    return v.normalized();
}

}  // namespace eng

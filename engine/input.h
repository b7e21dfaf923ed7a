#pragma once
// Per-tick input. Live play and replays both feed InputFrames, so a replay can
// never drift from what the player did.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

enum class Key : uint8_t {
    None, Z, X, Enter, Escape, Space, Left, Right, Up, Down, W, A, S, D, F11,
    PadA, PadB, PadStart, PadLeft, PadRight, PadUp, PadDown,
    // The rest of the keyboard a player may bind; names stay after the first
    // ones so recorded runs keep reading.
    B, C, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, T, U, V, Y,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Tab, Backspace, Shift, Ctrl, Alt,
    // F12 (screenshot); a gamepad's Back button and shoulders; a gamepad plugged in
    // or pulled out while playing (pressed for one tick).
    F12, PadBack, PadChanged,
    Count
};
Key keyFromName(const std::string& name);
const char* keyName(Key k);

// Which key the game sees for each key pressed: by default the key itself.
// A binding makes a key stand for another (or for none), so every reader of
// keys follows a player's choice without knowing of it.
class KeyMap {
public:
    KeyMap() { reset(); }
    void reset();
    void bind(Key pressed, Key seen) { to_[size_t(pressed)] = seen; }
    Key operator()(Key pressed) const { return to_[size_t(pressed)]; }
    bool operator==(const KeyMap&) const = default;

private:
    std::array<Key, size_t(Key::Count)> to_{};
};

struct InputEvent {
    enum Type : uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, PadAxis, TapNoPos };
    Type type;
    float x = 0, y = 0;  // logical coordinates, or axis values for PadAxis
    Key key = Key::None;
};

struct InputFrame {
    std::vector<InputEvent> events;
};

class Input {
public:
    void begin(const InputFrame& f);

    // A tap: the primary pointer went down this tick (or Z / Enter / Space).
    bool tap() const { return tap_; }
    // The pointer itself went down this tick, with a position.
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }
    bool pointerHeld() const { return pointerHeld_; }
    Vec2 pointer() const { return pointer_; }
    bool keyPressed(Key k) const { return pressed_[size_t(k)]; }
    bool keyHeld(Key k) const { return held_[size_t(k)]; }
    Vec2 padAxis() const { return pad_; }
    // Arrow keys and WASD as a normalised direction.
    Vec2 keyAxis() const;
    // Forgets the pointer, keys and axes; the key map stays.
    void reset();
    void setKeyMap(const KeyMap& m) { map_ = m; }
    const KeyMap& keyMap() const { return map_; }
    // The first key pressed this tick as it is on the keyboard, before the
    // map (Key::None for none): what a rebinding screen listens to.
    Key rawPress() const { return rawPress_; }
    // A modal overlay or a button holds this tick's press for itself.
    void blockTaps() { tap_ = pointerDown_ = false; }
    // A key press used up by whoever handled it first this tick.
    void takeKey(Key k) { pressed_[size_t(k)] = false; }

private:
    bool tap_ = false, pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    Vec2 pointer_{};
    Vec2 pad_{};
    std::array<bool, size_t(Key::Count)> pressed_{}, held_{};
    KeyMap map_;
    Key rawPress_ = Key::None;
};

}  // namespace eng

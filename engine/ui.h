#pragma once
// UI elements. They live in the same 640 x 360 coordinates as the world; the
// object's position is the centre of its rectangle.
#include <functional>
#include <string>

#include "engine/assets.h"
#include "engine/core.h"

namespace eng {

class UIRect : public ComponentT<UIRect> {
public:
    Vec2 size{100, 30};
    int canvasOrder = 0;  // higher draws on top and takes the pointer first
};

class Text : public ComponentT<Text> {
public:
    std::string text;
    int fontSize = 16;
    Color color{};
    int halign = 1, valign = 1;  // 0 left/bottom, 1 centre, 2 right/top
    bool wrap = true;
};

class Image : public ComponentT<Image> {
public:
    SpriteId sprite = -1;  // -1: plain colour
    Color color{};
};

// A press that lands on a button is the button's alone: the down is no tap
// and no pointer press for the components, and the button fires on release
// inside it. Enter or Z on the focused button works the same way.
class Button : public ComponentT<Button> {
public:
    bool interactable = true;
    std::function<void()> onClick;
    bool focusable = true;
    // A surface over lower buttons (a full-screen picture, the defeat screen):
    // it takes their presses, yet the press stays a tap for the game.
    bool leavesTap = false;
    // Reached only through another button's link below, never as the first
    // stop of the focus or by the nearest-button search.
    bool linkedOnly = false;
    // Where the arrows go from here; an empty or unusable link falls back to
    // the nearest button that way, unless `linksOnly` keeps the focus put.
    struct Links { Ref<Button> left, right, up, down; } links;
    bool linksOnly = false;
    void click() { if (interactable && onClick) onClick(); }
};

class Slider : public ComponentT<Slider> {
public:
    enum class Direction { LeftToRight, RightToLeft };
    float minValue = 0, maxValue = 1, value = 0;
    Direction direction = Direction::LeftToRight;
    Color fill = Color::rgb(220, 40, 40);
    Color background = Color::rgb(90, 20, 20);
    float fraction() const {
        float span = maxValue - minValue;
        if (span <= 0) return 0;
        float f = (value - minValue) / span;
        return f < 0 ? 0 : (f > 1 ? 1 : f);
    }
};

// While an active object carries this (a modal overlay), presses and taps do
// not reach the game underneath: buttons still get their clicks, components
// see no tap and no pointer press.
class InputBlocker : public ComponentT<InputBlocker> {};

// A screen the keyboard works on (a menu, a panel, an overlay). When it shows,
// the focus goes to `first` (or, when that cannot be used, to the top-left
// button on the screen) with its outline on, so the first Enter presses it.
// The topmost shown screen (canvas order, then the later one) is the one in
// use; a `modal` one keeps the arrows on its own buttons. While one is in use
// a press on a button moves the focus there and keeps the outline.
class FocusScope : public ComponentT<FocusScope> {
public:
    Ref<Button> first;
    bool modal = true;
};

// The on-screen analog stick: drag under the pointer, arrow keys and WASD, or a
// gamepad's left stick. value() is the normalised axis of the last tick.
class AnalogStick : public ComponentT<AnalogStick> {
public:
    float radius = 40;      // knob travel in logical pixels
    float grabRadius = 70;  // how far from the centre a press takes the stick
    bool dragging = false;
    Vec2 current{};

    Vec2 value() const { return current; }
    void setValue(Vec2 v) { current = v; }
    void Update() override;
    int executionOrder() const override { return -100; }
};

}  // namespace eng

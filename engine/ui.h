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

class Button : public ComponentT<Button> {
public:
    bool interactable = true;
    std::function<void()> onClick;
    bool focusable = true;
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

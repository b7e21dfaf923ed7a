#pragma once
// Sprites, the animator of boolean flags, and the draw list a back end paints.
#include <string>
#include <utility>
#include <vector>

#include "engine/assets.h"
#include "engine/core.h"

namespace eng {

class SpriteRenderer : public ComponentT<SpriteRenderer> {
public:
    SpriteId sprite = -1;
    Color color{};
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
    // Size in local units when there is no sprite (a plain coloured rectangle).
    Vec2 size{1, 1};
};

// Boolean parameters turned into simple looks: blink, shake or fade.
class Animator : public ComponentT<Animator> {
public:
    enum class Effect { None, Blink, Shake, Fade };
    struct Flag {
        std::string name;
        bool value = false;
        Effect effect = Effect::None;
        double since = 0;  // real seconds since the flag was last set true
    };
    std::vector<Flag> flags;

    void define(std::string name, Effect e) { flags.push_back({std::move(name), false, e, 0}); }
    void setBool(const std::string& name, bool v);
    bool getBool(const std::string& name) const;
    void Update() override;
    // Looks for the renderer: alpha factor and offset in world units.
    void look(float& alpha, Vec2& offset) const;
};

struct DrawItem {
    enum Kind { Quad, Text, Outline } kind = Quad;
    SpriteId sprite = -1;  // -1: solid colour
    Vec2 corners[4];       // world: bottom-left, bottom-right, top-right, top-left
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    Color color{};
    // Text
    std::string text;
    int fontSize = 16;
    int halign = 1, valign = 1;  // 0 left/bottom, 1 centre, 2 right/top
    bool wrap = true;
    bool operator==(const DrawItem&) const = default;
};

struct DrawList {
    std::vector<DrawItem> items;
    Color clear = Color::rgb(0, 0, 0);
    bool operator==(const DrawList&) const = default;
};

// Whether a frame needs drawing: not when its list is the one shown last and
// nothing showed through since (the window was uncovered, resized, its device
// lost). A still screen then costs no drawing at all.
class FrameGate {
public:
    // True when `list` must be drawn; it is then taken as shown.
    bool needsDrawing(const DrawList& list);
    // The picture on screen is gone: the next frame is drawn whatever its list.
    void invalidate() { stale_ = true; }

private:
    DrawList shown_;
    bool stale_ = true;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void draw(const DrawList& list) = 0;
};

class World;
// World sprites by sorting order, then UI by canvas order; creation order breaks ties.
void buildDrawList(World& w, DrawList& out);

}  // namespace eng

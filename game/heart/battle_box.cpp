/*
 * Builds the shared pieces of a battle scene and keeps the drawn ones in step with what moves
 * them. The walls are children of the background, and BoxFrame reads their world positions in
 * Update to lay four separate line sprites around them. The stick and the heart are put together
 * here and linked to their helpers by references, which are tested before use. The wall names
 * "1st" to "4st" tie building to reading, so they have to match wherever a wall is looked up.
 */
#include "game/heart/battle_box.h"

#include <algorithm>

#include "engine/assets.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "game/content.h"

namespace game {

namespace {
const eng::Color kFrame = eng::Color::rgb(255, 255, 255);
}

BattleBox buildBattleBox(eng::World& w, eng::Vec3 centre, eng::Vec2 baseSize, eng::Vec2 scale) {
    BattleBox box;
    eng::GameObject& plane = w.create("BigPlane");
    plane.transform.localPosition = centre;
    plane.transform.localScale = {scale.x, scale.y, 0};
    auto& fill = plane.add<eng::SpriteRenderer>();
    fill.size = baseSize;
    fill.color = eng::Color::rgb(0, 0, 0);
    fill.sortingOrder = -10;
    box.plane = &plane;
    const char* names[4] = {"1st", "2st", "3st", "4st"};
    // Offsets are in the background's unscaled units: with baseSize.y 100 and scale.y 2, the top
    // wall sits at local 50, which is 100 above the centre in the world.
    eng::Vec3 local[4] = {{0, baseSize.y / 2, 0}, {-baseSize.x / 2, 0, 0}, {0, -baseSize.y / 2, 0},
                          {baseSize.x / 2, 0, 0}};
    auto& frame = plane.add<BoxFrame>();
    for (int i = 0; i < 4; ++i) {
        eng::GameObject& wall = w.create(names[i], &plane);
        wall.transform.localPosition = local[i];
        box.walls[i] = &wall;
        // Created without a parent: under the background a line would take its scale and lose its
        // constant width.
        eng::GameObject& line = w.create(std::string("frame") + names[i]);
        auto& r = line.add<eng::SpriteRenderer>();
        r.color = kFrame;
        r.sortingOrder = 50;
        frame.lines[i] = line.ref();
    }
    return box;
}

void BoxFrame::Update() {
    eng::GameObject& p = gameObject();
    eng::GameObject* wall[4] = {p.child("1st"), p.child("2st"), p.child("3st"), p.child("4st")};
    for (auto* wl : wall)
        if (!wl) return;
    float top = wall[0]->transform.position().y, left = wall[1]->transform.position().x;
    float bottom = wall[2]->transform.position().y, right = wall[3]->transform.position().x;
    // The heart's centre is clamped to the walls: draw the frame just outside them.
    float pad = 6 + width / 2;
    // With the left wall at 100, the right at 300 and width 3, pad is 7.5 and wdt 215, and the
    // side lines are centred at x 92.5 and 307.5.
    float cx = (left + right) / 2, cy = (top + bottom) / 2;
    float wdt = right - left + 2 * pad, hgt = top - bottom + 2 * pad;
    eng::Vec3 pos[4] = {{cx, top + pad, 0}, {left - pad, cy, 0}, {cx, bottom - pad, 0}, {right + pad, cy, 0}};
    // Each line is one width longer than the span between line centres, half of it at either end,
    // so the corners close.
    eng::Vec2 size[4] = {{wdt + width, width}, {width, hgt + width}, {wdt + width, width}, {width, hgt + width}};
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* l = lines[i].get();
        if (!l) continue;
        l->setActive(p.activeInHierarchy());
        l->transform.localPosition = pos[i];
        if (auto* r = l->get<eng::SpriteRenderer>()) r->size = size[i];
    }
}

StickParts buildStick(eng::World& w, eng::Vec3 pos, bool jump, const char* name) {
    StickParts parts;
    eng::GameObject& o = w.create(name);
    o.transform.localPosition = pos;
    auto& stick = o.add<eng::AnalogStick>();
    auto& base = o.add<eng::SpriteRenderer>();
    base.sprite = sprite("stick_base");
    base.color = {1, 1, 1, 0.35f};
    base.sortingOrder = 90;
    eng::GameObject& knob = w.create("Knob", &o);
    auto& kr = knob.add<eng::SpriteRenderer>();
    kr.sprite = sprite("stick_knob");
    kr.color = {1, 1, 1, 0.6f};
    kr.sortingOrder = 91;
    auto& look = o.add<StickLook>();
    look.stick = stick.ref<eng::AnalogStick>();
    look.knob = knob.ref();
    if (jump) {
        auto& j = o.add<JyosikContr>();
        // The jump moves the very object it sits on.
        j.Obj = o.ref();
    }
    parts.object = &o;
    parts.stick = &stick;
    return parts;
}

namespace {
// Gives 0 for a null renderer or a sprite that is not loaded, so the caller can subtract without
// checks.
float spriteWidth(const eng::SpriteRenderer* r) {
    const eng::SpriteAsset* a = r ? eng::assets().sprite(r->sprite) : nullptr;
    return a ? float(a->w) : 0;
}
}  // namespace

void StickLook::Update() {
    eng::AnalogStick* s = stick.get();
    eng::GameObject* k = knob.get();
    if (!s || !k) return;
    // On screen only while a thumb or the mouse holds it: keys and pads
    // steer the heart without a stick to look at.
    auto* ring = gameObject().get<eng::SpriteRenderer>();
    auto* kr = k->get<eng::SpriteRenderer>();
    if (ring) ring->enabled = s->dragging;
    if (kr) kr->enabled = s->dragging;
    // The knob keeps inside its ring, however far the stick's own travel.
    float travel = std::max(0.0f, (spriteWidth(ring) - spriteWidth(kr)) / 2);
    // A ring 40 wide with a knob 16 wide leaves a travel of 12, so a stick value of 0.5 shifts the
    // knob by 6.
    k->transform.localPosition = {s->value().x * travel, s->value().y * travel, 0};
}

// Both sd and knob may be null: the heart then makes no hit sound, or gets zero axes from Update.
// The HP owner is not linked here, so unless the scene sets it the heart takes the one on "Canvas"
// in Start.
HeartController& buildHeart(eng::World& w, eng::Vec3 pos, HeartRules rules, AudioManagare* sd,
                            eng::AnalogStick* knob) {
    eng::GameObject& h = w.create("heart");
    h.tag = "Player";
    h.transform.localPosition = pos;
    auto& r = h.add<eng::SpriteRenderer>();
    r.sprite = sprite("heart");
    r.color = eng::Color::rgb(255, 255, 255);
    r.sortingOrder = 60;
    auto& col = h.add<eng::PolygonCollider>();
    // A little inside the picture, so grazes feel fair.
    col.points = {{0, -3.5f}, {3.5f, 0}, {3.5f, 2.5f}, {1.5f, 3.5f}, {-1.5f, 3.5f}, {-3.5f, 2.5f}, {-3.5f, 0}};
    auto& an = h.add<eng::Animator>();
    // HeartController switches this flag by the same name, on at a hit and off in Unstoppable.
    an.define("IsHit", eng::Animator::Effect::Blink);
    auto& hc = h.add<HeartController>();
    hc.Rules = rules;
    if (sd) hc.Sd = sd->ref<AudioManagare>();
    if (knob) hc.Knob = knob->ref<eng::AnalogStick>();
    return hc;
}

}  // namespace game

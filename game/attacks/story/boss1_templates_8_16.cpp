/*
 * Builds the templates the attacks copy and implements three behaviours for such copies: a bread
 * that bounces between the box walls, a timed exit, and a move of a lane into the box. The
 * builders set picture, size and mover once per template, and the attacks then set what differs
 * per copy, such as speed, colour or tag. Both behaviours that need the box look its walls up by
 * object name while they run. Figures that must vanish on a timer go through `leaving`.
 */
#include "game/attacks/story/boss1_templates_8_16.h"

#include <algorithm>
#include <string>

#include "engine/physics.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/templates.h"
#include "game/content.h"

namespace game {

namespace {
// The walls are numbered anticlockwise from the top, and these names must match the wall objects
// for `wallCoord` to find them.
const eng::World::Name kTop("1st"), kLeft("2st"), kBottom("3st"), kRight("4st");

float wallCoord(const eng::World::Name& n, bool xAxis, float fallback) {
    eng::GameObject* o = eng::world().find(n);
    if (!o) return fallback;
    eng::Vec3 p = o->transform.position();
    return xAxis ? p.x : p.y;
}
}  // namespace

void BreadBounce::Update() {
    float dt = eng::world().deltaTime();
    eng::Vec3 p = transform().position();
    p.x += Velocity.x * dt;
    p.y += Velocity.y * dt;
    // The limits are read again every frame, so they follow a box that changes size. A missing
    // wall falls back to the bread's own edge, which puts the limit at its present position.
    float right = wallCoord(kRight, true, p.x + Radius) - Radius;
    float left = wallCoord(kLeft, true, p.x - Radius) + Radius;
    float top = wallCoord(kTop, false, p.y + Radius) - Radius;
    float bottom = wallCoord(kBottom, false, p.y - Radius) + Radius;
    bool bounced = false;
    // Only speed towards the wall is turned. A bread already heading inwards keeps its course, so
    // a wall that closes in on it cannot flip it back and forth.
    if (p.x > right && Velocity.x > 0) { p.x = right; Velocity.x = -Velocity.x; bounced = true; }
    if (p.x < left && Velocity.x < 0) { p.x = left; Velocity.x = -Velocity.x; bounced = true; }
    if (p.y > top && Velocity.y > 0) { p.y = top; Velocity.y = -Velocity.y; bounced = true; }
    if (p.y < bottom && Velocity.y < 0) { p.y = bottom; Velocity.y = -Velocity.y; bounced = true; }
    if (bounced) {
        float s = Velocity.length();
        // Changes the length and keeps the direction. The default {90, 70} is about 114 long, so
        // the first bounce makes it about 120 and the thirteenth reaches the cap of 190. A corner
        // hit turns both axes but speeds up once.
        if (s > 0) Velocity = Velocity * (std::min(s + SpeedUp, MaxSpeed) / s);
    }
    transform().setPosition(p);
    transform().rotateZ(Spin * dt);
}

void ExitAfter::Start() { eng::world().destroy(gameObject(), Seconds); }

void LaneInBox::Start() {
    eng::World& w = eng::world();
    eng::GameObject* top = w.find("1st");
    eng::GameObject* bottom = w.find("3st");
    if (!top || !bottom) return;
    float hi = top->transform.position().y - Margin, lo = bottom->transform.position().y + Margin;
    // A box lower than two margins (28 units by default) has no band, and `std::clamp` requires lo
    // <= hi, so the lane keeps its height.
    if (hi < lo) return;
    eng::Vec3 p = transform().position();
    // With walls at 52.5 and -52.5 the band runs from -38.5 to 38.5: a lane at 90 comes in to
    // 38.5, one at 30 stays.
    transform().setPosition({p.x, std::clamp(p.y, lo, hi), p.z});
}

namespace boss1_8_16 {

using templates::fit;

eng::GameObject& leaving(eng::GameObject& t, float life) {
    // A template passed in may already carry a Destroyer; the test avoids adding a second.
    if (!t.get<Destroyer>()) t.add<Destroyer>();
    t.add<ExitAfter>().Seconds = life;
    return t;
}

namespace {

eng::GameObject& harmless(eng::World& w, const char* name, const char* spr, int order, float life) {
    eng::GameObject& t = w.createTemplate(name);
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite(spr);
    r.sortingOrder = order;
    return leaving(t, life);
}

}  // namespace

eng::GameObject& fallingSlab(eng::World& w) {
    eng::GameObject& t = templates::block(w);
    t.setName("Bullet");
    fit(t, sprite("slab"), {0.95f, 0.8f});
    // `Attack8::CaplyiSpawn` enables it once the copy has its own direction and speed.
    t.get<Moving>()->enabled = false;
    return t;
}

eng::GameObject& laneHeron(eng::World& w) {
    constexpr float kScale = 2, kRaise = 15;
    eng::GameObject& t = templates::heron(w);
    t.setName("Caply");
    t.transform.localScale = {kScale, kScale, 1};
    // The offset grows with the template's scale, so 15 / 2 = 7.5 here becomes 15 units in the
    // world.
    fit(t, templates::shiftedSprite("heron", "heron_lane", {0, kRaise / kScale}), {0.8f, 0.75f});
    t.get<Moving>()->IsLine = true;
    return t;
}

eng::GameObject& shotWall(eng::World& w, bool toLeft, bool tall) {
    eng::GameObject& t = w.createTemplate(toLeft ? "Bullet2" : "Bullet");
    templates::dress(t, tall ? "shot_column_tall" : "shot_column", 1.0f);
    // Narrower than drawn, full height: two closed lanes leave no gap a heart fits through.
    fit(t, t.get<eng::SpriteRenderer>()->sprite, {0.8f, 1.0f});
    t.get<eng::SpriteRenderer>()->flipX = toLeft;
    auto& m = t.add<Moving>();
    m.speed = 100;
    m.dir = toLeft ? -1 : 1;
    return t;
}

eng::GameObject& bouncingBread(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Hleb");
    templates::dress(t, "bread", 0.75f);
    // Half again the size of the spiral's bread: it is the turn's only threat.
    t.transform.localScale = {150, 150, 1};
    // The default 4.5 made half again larger is 6.75; 7 turns the bread just before its edge meets
    // the wall.
    t.add<BreadBounce>().Radius = 7;
    t.add<Destroyer>();
    return t;
}

eng::GameObject& restingPlate(eng::World& w, float life) {
    eng::GameObject& t = w.createTemplate("Tarelochka");
    templates::dress(t, "plate", 0.8f, 18);
    t.transform.localScale = {100, 100, 1};
    return leaving(t, life);
}

eng::GameObject& toaster(eng::World& w, float life) { return harmless(w, "Sru", "toaster", 15, life); }

eng::GameObject& bossFigure(eng::World& w, float life) { return harmless(w, "Vur", "boss1", 15, life); }

eng::GameObject& parkedBlaster(eng::World& w, float life) { return leaving(templates::blaster(w), life); }

}  // namespace boss1_8_16
}  // namespace game

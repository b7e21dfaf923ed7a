/*
 * Prepares the objects that wave attacks copy: each function makes a named template and sets its
 * picture, scale and behaviours, so that an attack can place ready-made copies. Shapes that go
 * through templates::dress share that common setup, while the others get a bare sprite renderer
 * and just the parts added by hand. The black cover differs in being a real object of the scene,
 * handed back switched off. CheckerSquare is the one behaviour defined here; it rides on the
 * checker square template and runs its own short timetable once a copy starts.
 */
#include "game/attacks/wave/wave_templates.h"

#include "engine/physics.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/calm.h"
#include "game/attacks/common/templates.h"
#include "game/content.h"

namespace game::wave {

// The shared blaster comes with a Moving part, which must be there since the pointer is used
// unchecked. Setting its speed to 0 keeps the copy where it is put.
eng::GameObject& standingBlaster(eng::World& w) {
    eng::GameObject& t = templates::blaster(w);
    t.get<Moving>()->speed = 0;
    return t;
}

// The collider is pushed along x by half its width, so its near edge sits on the origin: a width
// of 2 gives an offset of 1 and a reach from 0 to 2. Turning the beam then swings it about its
// starting point.
eng::GameObject& reachingBeam(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Beam");
    templates::dress(t, "wave_beam", 1.0f, 29);
    // The picture starts at the origin: so does the part that hurts.
    if (auto* c = t.get<eng::BoxCollider>()) c->offset = {c->size.x / 2, 0};
    // Collider size and offset are in local units, so this scale stretches the reach along with
    // the picture.
    t.transform.localScale = {105, 40, 1};
    t.add<Destroyer>();
    calmBeam(t);
    return t;
}

// No part that moves it is added here, so a copy rests where the attack puts it.
eng::GameObject& lyingPiece(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Hleb");
    templates::dress(t, "bread", 0.75f);
    t.transform.localScale = {100, 100, 1};
    t.add<Destroyer>();
    return t;
}

// Warns, then bites, then goes. With the default times the collider comes on at 0.6 s and the
// square is destroyed at 0.6 + 0.45 = 1.05 s. Both times are read here, so an attack that wants
// others must set them before Start runs.
void CheckerSquare::Start() {
    auto* c = gameObject().get<eng::BoxCollider>();
    auto* r = gameObject().get<eng::SpriteRenderer>();
    // With the collider off, the faint square cannot touch the heart during the warning.
    if (c) c->setEnabled(false);
    if (r) r->color.a = 0.35f;
    // The parts are looked up again when the bite comes, rather than keeping the pointers taken at
    // the start.
    invoke("Bite", warnFor, [this] {
        if (auto* cc = gameObject().get<eng::BoxCollider>()) cc->setEnabled(true);
        if (auto* rr = gameObject().get<eng::SpriteRenderer>()) rr->color.a = 1;
    });
    eng::world().destroy(gameObject(), warnFor + biteFor);
}

eng::GameObject& checkerSquare(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Warning");
    templates::dress(t, "checker_warning", 0.9f, 12);
    t.add<CheckerSquare>();
    t.add<Destroyer>();
    return t;
}

// Just a renderer and no collider, so whoever uses the flag has to test for the heart reaching it
// by other means.
eng::GameObject& checkerGoal(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Obmanka");
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite("checker_goal");
    r.sortingOrder = 14;
    t.transform.localScale = {1.5f, 1.5f, 1};
    // A wave cut short leaves no flag behind.
    t.add<Destroyer>();
    return t;
}

// Made with create rather than createTemplate, so it is the object to show, not something to copy.
// The caller picks the name and switches it on and off.
eng::GameObject& blackCover(eng::World& w, const char* name) {
    eng::GameObject& o = w.create(name);
    o.transform.localPosition = {320, 180, 0};
    auto& r = o.add<eng::SpriteRenderer>();
    r.sprite = sprite("black_cover");
    // Over every projectile and the heart; the HUD and the stick stay on top.
    r.sortingOrder = 80;
    o.setActive(false);
    calmCover(w, o);
    return o;
}

// The second bar is a child turned by 90 degrees, which makes the cross. Turning or scaling the
// root carries both bars, so an attack needs to spin one object only.
eng::GameObject& fork(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Vert");
    templates::dress(t, "fork_bar", 0.95f, 22);
    t.transform.localScale = {14, 14, 1};
    eng::GameObject& part = w.createTemplate("New Sprite (2)", &t);
    templates::dress(part, "fork_bar", 0.95f, 22);
    part.transform.localRotation = eng::Orient::fromDegrees(90);
    return t;
}

// Has no collider: the warning is a picture, and the hurting is left to strikingFigure.
eng::GameObject& warningFigure(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Vurdal1");
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite("figure_warning");
    r.sortingOrder = 22;
    t.transform.localScale = {1.5f, 1.5f, 1};
    return t;
}

// reachFromOrigin is in world units and moves the blow sideways from the figure's origin, without
// moving the picture.
eng::GameObject& strikingFigure(eng::World& w, float reachFromOrigin) {
    eng::GameObject& t = w.createTemplate("Vurdal2");
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite("figure_strike");
    r.sortingOrder = 15;
    constexpr float scale = 4.5f;
    t.transform.localScale = {scale, scale, 1};
    // The blow covers the whole 18 x 60 box it is used in (151 x 132).
    auto& c = t.add<eng::BoxCollider>();
    // Dividing by the scale undoes it: 156 / 4.5 is about 34.7 local units, which the scale turns
    // back into 156. If the scale changes, the blow keeps its size.
    c.size = eng::Vec2{156, 136} / scale;
    c.offset = {reachFromOrigin / scale, 0};
    c.isTrigger = true;
    t.tag = "enemy";
    return t;
}

// A picture without a collider; the lumps it throws are separate objects.
eng::GameObject& toilet(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Tolkan");
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite("toilet");
    r.sortingOrder = 18;
    t.transform.localScale = {1.5f, 1.5f, 1};
    t.add<Destroyer>();
    return t;
}

// Tea_caplya is added beside a Moving whose speed is 0, so Moving adds no travel of its own.
eng::GameObject& thrownLump(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Govno");
    templates::dress(t, "lump", 0.75f);
    t.add<Tea_caplya>();
    t.add<Destroyer>();
    // Gone by the time it has fallen far below the box.
    t.add<Moving>().speed = 0;
    return t;
}

// Unlike thrownLump, it has a speed from the outset and flies on as soon as it is copied.
eng::GameObject& flungLump(eng::World& w) {
    eng::GameObject& t = w.createTemplate("govno");
    templates::dress(t, "lump", 0.75f);
    // Through every wall: the dropper flings from outside the box.
    auto& m = t.add<Moving>();
    m.dir = 2;
    m.speed = 80;
    return t;
}

// Again a bare picture with no collider; the dropper's lumps are what hurt.
eng::GameObject& dropper(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Srat");
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite("dropper");
    r.sortingOrder = 21;
    t.add<Destroyer>();
    return t;
}

// No scale is set in this function, so an attack that wants a larger plane scales its own copy.
eng::GameObject& smallCirclingPlane(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Plane");
    templates::dress(t, "plane_small", 0.6f);
    t.add<plane3_obj>();
    t.add<Destroyer>();
    return t;
}

// Nothing added here turns or moves it: the attack that copies it has to set the angle.
eng::GameObject& aimingBlaster(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Blaster");
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite("blaster");
    r.sortingOrder = 30;
    t.add<Destroyer>();
    return t;
}

// Like lyingPiece, it gets no moving part and stays where it is put.
eng::GameObject& lyingPlate(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Plate");
    templates::dress(t, "plate", 0.8f);
    t.add<Destroyer>();
    return t;
}

}  // namespace game::wave

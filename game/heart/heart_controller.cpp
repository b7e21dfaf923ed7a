/*
 * Moves the heart by the stick's axes within the four walls and turns trigger contacts into HP
 * loss. Update reads the walls, steps the heart and then keeps the axes in ForCvet, by which
 * OnTriggerEnter judges the blue and orange attacks. A hit charges the owner, switches the
 * collider off and schedules Unstoppable, which brings it back a second later.
 */
#include "game/heart/heart_controller.h"

#include <algorithm>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"

namespace game {

namespace {
const eng::World::Name kTop("1st"), kLeft("2st"), kBottom("3st"), kRight("4st");
}

void HeartController::Start() {
    if (!Owner) Owner = hpOwnerOnCanvas();
    startedAt_ = eng::world().time();
}

// Looked up again on each Update, so a box that changes size limits the heart at once. A wall that
// is not found keeps its last value.
void HeartController::readWalls() {
    eng::World& w = eng::world();
    if (auto* o = w.find(kTop)) Walls[0] = o->transform.position().y;
    if (auto* o = w.find(kLeft)) Walls[1] = o->transform.position().x;
    if (auto* o = w.find(kBottom)) Walls[2] = o->transform.position().y;
    if (auto* o = w.find(kRight)) Walls[3] = o->transform.position().x;
}

void HeartController::step(eng::Vec2 axes) {
    float dt = eng::world().deltaTime();
    transform().translateLocal(eng::Vec2{axes.x, axes.y} * (dt * speed));
    eng::Vec3 lp = transform().localPosition;
    // The limits are world values applied to the local position: the heart is
    // placed so that the two coincide.
    float x = std::clamp(lp.x, std::min(Walls[1], Walls[3]), std::max(Walls[1], Walls[3]));
    float y = std::clamp(lp.y, std::min(Walls[2], Walls[0]), std::max(Walls[2], Walls[0]));
    transform().localPosition = {x, y, 0};
    // Speed grows per step, not per second: from 140 it reaches 200 after 40 steps and stays there
    // until SpeedStart.
    if (speed < 200) speed += 1.5f;
}

void HeartController::Update() {
    readWalls();
    eng::Vec2 axes = Knob ? Knob->value() : eng::Vec2{};
    step(axes);
    ForCvet = axes;
}

void HeartController::Move(eng::Vec2 dir) { step(dir); }

void HeartController::OnTriggerEnter(eng::ObjRef otherRef) {
    eng::GameObject* other = otherRef.get();
    if (!other) return;
    const std::string& t = other->tag;
    bool blue = t == "BlueAttack" && ForCvet.x != 0 && ForCvet.y != 0;
    bool orange = t == "OrangeAttack" && ForCvet.x == 0 && ForCvet.y == 0;
    if (!(t == "enemy" || blue || orange || t == "Special" || t == "Heavy" || t == "Low")) return;

    if (Rules.penaltyPaid)
        if (HitPenalty* p = SC.get()) p->StartIsDmged();

    HpOwner* h = Owner.get();
    if (!UnDMG) {
        // Charged before the tag's damage is chosen, so it can change a Special hit: Hp 8 with an
        // extra 2 drops to 6, which is below 7, and the hit then costs 1 instead of 6.
        if (Rules.extraDamage && h) h->Hp -= h->extraDamagePerHit();
        if (blue) DmgIs = 2;
        else if (orange) DmgIs = 2;
        else if (t == "Special") DmgIs = (h && h->Hp >= 7) ? 6 : 1;
        else if (t == "enemy") DmgIs = 2;
        else if (t == "Heavy") DmgIs = 3;
        else if (t == "Low") DmgIs = 1;
        HitLog.push_back({eng::world().time() - startedAt_, transform().position().xy(), t});
    }
    if (Sd) Sd->SoundPlay(19);
    invoke("Unstoppable", 1.0, [this] { Unstoppable(); });
    if (auto* col = gameObject().get<eng::PolygonCollider>()) col->enabled = false;
    UnDMG = true;
    if (h) {
        // DmgIs goes back to 0 after each hit, so a contact during the protected second takes
        // nothing here. The HP is lowered before HpChanged, so the owner sees the new value.
        h->Hp -= DmgIs;
        if (Rules.ownerTold) h->HpChanged();
    }
    DmgIs = 0;
    if (auto* an = gameObject().get<eng::Animator>()) an->setBool("IsHit", true);
}

void HeartController::Unstoppable() {
    if (auto* an = gameObject().get<eng::Animator>()) an->setBool("IsHit", false);
    UnDMG = false;
    if (auto* col = gameObject().get<eng::PolygonCollider>()) col->setEnabled(true);
}

void JyosikContr::Update() {
    const eng::Input& in = eng::world().input();
    if (!in.pointerDown() || in.pointer().x <= 66) return;
    if (eng::GameObject* o = Obj.get()) o->transform.setPosition({in.pointer().x, in.pointer().y, 0});
}

// Either argument may be null and is then skipped, and a stick object without the jump component
// is still shown and moved.
void rearmStick(eng::AnalogStick* knob, eng::GameObject* jostik) {
    if (knob) knob->setValue({0, 0});
    if (!jostik) return;
    jostik->setActive(true);
    jostik->transform.setPosition(kStickRest);
    if (auto* j = jostik->get<JyosikContr>()) j->setEnabled(true);
}

}  // namespace game

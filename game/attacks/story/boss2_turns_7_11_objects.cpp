#include "game/attacks/story/boss2_turns_7_11_objects.h"

#include <cmath>

#include "engine/physics.h"
#include "engine/render.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/common/templates.h"
#include "game/content.h"

namespace game {

namespace {
const eng::World::Name kHost("Attacker"), kTop("1st"), kHeart("heart");
}

// ---- exit --------------------------------------------------------------------------------------

void proriv_exit::findAttacks() {
    eng::GameObject* host = eng::world().find(kHost);
    if (!host) return;
    att = host->getRef<Proriv>();
    att2 = host->getRef<Proriv2>();
    att3 = host->getRef<Lyaguha>();
}

void proriv_exit::Start() { findAttacks(); }

void proriv_exit::OnTriggerEnter(eng::ObjRef otherRef) {
    eng::GameObject* other = otherRef.get();
    if (!other || other->tag != "Player") return;
    reached();
}

void proriv_exit::Update() {
    // For a second after a hit the heart's collider is off; a heart that
    // crosses the exit then must still get out, so its centre counts too.
    eng::GameObject* h = eng::world().find(kHeart);
    if (!h) return;
    auto* hc = h->get<eng::Collider>();
    auto* box = gameObject().get<eng::BoxCollider>();
    if (!box || (hc && hc->enabled)) return;
    eng::Vec3 d = h->transform.position() - transform().position();
    eng::Vec3 sc = transform().lossyScale();
    if (std::fabs(d.x) <= box->size().x * std::fabs(sc.x) / 2 && std::fabs(d.y) <= box->size().y * std::fabs(sc.y) / 2)
        reached();
}

void proriv_exit::reached() {
    if (gameObject().isDestroying()) return;
    // The heart may reach an exit on the frame it appears, before its start.
    if (!att && !att2 && !att3) findAttacks();
    if (IsFirst) {
        if (Proriv* p = att.get()) p->Second();
    } else {
        if (Proriv2* p = att2.get()) p->EndAttack();
        if (Lyaguha* l = att3.get()) l->EndAttack();
    }
    eng::world().destroy(gameObject());
}

// ---- mine --------------------------------------------------------------------------------------

void Proriv_mine::OnCollisionEnter(eng::ObjRef otherRef) {
    eng::GameObject* other = otherRef.get();
    if (!other || other->tag != "Player" || gameObject().isDestroying()) return;
    if (eng::GameObject* b = copyOf(Bomb, transform().position(), transform().rotation()))
        eng::world().destroy(*b, 1);
    eng::world().destroy(gameObject());
}

// ---- cup ---------------------------------------------------------------------------------------

void Tea_break_tea::Update() {
    if (!Test || transform().position().y >= kSplashBelow) return;
    if (Moving* m = gameObject().get<Moving>()) m->speed = 0;
    eng::Random& rng = eng::world().random();
    for (int i = 0; i < 6; ++i) {
        eng::GameObject* d = copyOf(Caply, transform().position(), transform().rotation());
        if (!d) continue;
        if (auto* c = d->get<Tea_caplya>()) {
            c->X_speed = float(rng.range(-80, 79));
            c->Y_speed = rng.range(64.0f, 140.0f);
        }
    }
    Test = false;
}

// ---- planes leaving the box -------------------------------------------------------------------

void GoneAboveBox::Update() {
    eng::GameObject* top = eng::world().find(kTop);
    if (top && transform().position().y > top->transform.position().y + Margin) eng::world().destroy(gameObject());
}

// ---- templates ---------------------------------------------------------------------------------

namespace boss2_7_11 {

namespace {
// Harmless to touch: only what they start can hurt.
void harmless(eng::GameObject& t) { t.tag = "Untagged"; }
}  // namespace

eng::GameObject& exit(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Exit");
    templates::dress(t, "exit", 0.9f, 15);
    harmless(t);
    t.add<proriv_exit>();
    return t;
}

eng::GameObject& bullet(eng::World& w) {
    // A short upright row of three shots: one lone shot in a box this tall
    // would be no obstacle at all.
    eng::GameObject& t = w.createTemplate("Puli");
    for (int k = -1; k <= 1; ++k) {
        eng::GameObject& shot = w.createTemplate("Pulya", &t);
        shot.transform.localPosition = {0, 11.0f * float(k), 0};
        templates::dress(shot, "shot", 0.7f);
    }
    auto& m = t.add<Moving>();
    // dir -1 culls it at the left wall; it comes in from beyond the right one.
    m.dir = -1;
    m.speed = 150;
    m.IsLine = true;
    return t;
}

eng::GameObject& mine(eng::World& w) {
    eng::GameObject& boom = w.createTemplate("MineBoom");
    templates::dress(boom, "boom", 0.8f, 26);
    boom.transform.localScale = {1.5f, 1.5f, 1};
    eng::GameObject& t = w.createTemplate("Bomb");
    templates::dress(t, "mine", 0.8f, 18);
    harmless(t);
    if (auto* c = t.get<eng::BoxCollider>()) c->isTrigger = false;
    t.add<Proriv_mine>().Bomb = boom.ref();
    // Mines nobody touched go with the heart when the menu returns, so none
    // waits in the box of a later turn.
    t.add<Destroyer>();
    return t;
}

eng::GameObject& cup(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Tea");
    templates::dress(t, "food_tea", 0.8f, 22);
    t.transform.localScale = {2, 2, 1};
    auto& m = t.add<Moving>();
    // It falls in from above the box, so no wall may cull it on the way.
    m.VerhNiz = true;
    m.IsLine = true;
    m.speed = 70;
    t.add<Tea_break_tea>().Caply = templates::drop(w).ref();
    return t;
}

eng::GameObject& plunger(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Tolkan");
    auto& r = t.add<eng::SpriteRenderer>();
    r.sprite = sprite("plunger");
    r.sortingOrder = 21;
    return t;
}

eng::GameObject& lump(eng::World& w) {
    eng::GameObject& t = w.createTemplate("Govno");
    templates::dress(t, "lump", 0.75f);
    t.add<Tea_caplya>();
    t.add<Destroyer>();
    return t;
}

eng::GameObject& miniPlane(eng::World& w) {
    eng::GameObject& t = w.createTemplate("MiniPlane");
    templates::dress(t, "plane_mini", 0.6f);
    auto& m = t.add<Moving>();
    // The attack negates the speed: the plane then flies against its x axis,
    // nose first once flipped, and dir -1 culls it at the left wall.
    m.dir = -1;
    m.speed = -60;
    m.IsLine = true;
    // The planes flying up would cross the boss on their way out.
    t.add<GoneAboveBox>();
    return t;
}

}  // namespace boss2_7_11

}  // namespace game

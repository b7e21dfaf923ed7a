/*
 * Runs a demo battle that never ends and builds the scene for it. The builder lays out the floor,
 * the labels and the templates, then ties control and demo together by references. MainMenu
 * launches the demo after a delay and names itself as the place to hand back to, so each hand-back
 * leads to the next attack. Each attack clears the copies of the one before, moves Phase on and
 * starts that phase's spawner. The repeating spawners add nothing while Atk is false.
 */
#include "game/sandbox/sandbox.h"

#include <string>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/common/templates.h"
#include "game/content.h"
#include "game/heart/battle_box.h"
#include "game/scenes.h"
#include "game/shell/battle_floor.h"

namespace game {

namespace {
// Ties the name table to the wrap-around of Phase. A new phase needs this count, a name and a case
// in StartAttack, or its turn passes with nothing spawned.
constexpr int kPhases = 7;
const char* kPhaseNames[kPhases] = {"bread spiral", "herons", "blaster", "blue and orange",
                                    "homing shots", "falling drops", "planes and fireworks"};
}  // namespace

void SandboxControl::Start() { MainMenu(); }

void SandboxControl::Update() {
    // The bench never ends: an empty heart fills up again.
    if (Hp <= 0) Hp = HpMax;
    if (eng::Text* t = HpScore.get()) t->text = "HP " + std::to_string(Hp) + "/" + std::to_string(HpMax);
}

void SandboxControl::MainMenu() {
    // The demo is looked up when the second is over, not when the delay is set. If it is gone by
    // then the cycle simply stops, as nothing else calls MainMenu again.
    invoke("Next", 1.0, [this] {
        Attack* d = Demo.get();
        if (!d) return;
        // The box and heart the scene attached; the demo comes back here.
        AttackContext c = d->context();
        c.handBack = handBackTo(*this, &SandboxControl::MainMenu);
        launchAttack(*d, c);
    });
}

// Turns 23 degrees before each shot: 23, 46, 69 and so on, with the 16th at 368, which is 8
// degrees into a second turn. As 23 and 360 share no factor, a direction comes back only after 360
// shots. The angle is not reset between rounds, so the next spiral carries on from the last one.
void SandboxDemo::SpiralStep() {
    if (!Atk) return;
    spiral += 23;
    eng::Orient r = eng::Orient::fromDegrees(float(spiral));
    if (eng::GameObject* b = keep(spawn(Hleb, C(), r))) {
        auto* m = b->get<Moving>();
        m->dir = 2;
        m->speed = 60;
    }
}

eng::Routine SandboxDemo::BlasterShot() {
    for (int k = 0; k < 2; ++k) {
        bool fromLeft = k == 0;
        eng::Vec3 c = C();
        eng::GameObject* bl = keep(spawn(Blaster, {fromLeft ? c.x - 420 : c.x + 420, P().y, 0}));
        if (!bl) co_return;
        eng::ObjRef blRef = bl->ref();
        auto* m = bl->get<Moving>();
        m->dir = fromLeft ? 1 : -1;
        bl->get<eng::SpriteRenderer>()->flipX = !fromLeft;
        sound(10);
        co_await eng::wait(1.0);
        if (eng::GameObject* b = blRef.get()) b->get<Moving>()->speed = 0;
        sound(11);
        co_await eng::wait(0.5);
        eng::GameObject* b = blRef.get();
        // A blaster that is gone ends the whole routine, so the other side does not fire either.
        if (!b) co_return;
        sound(9);
        eng::Vec3 p = b->transform.position();
        eng::GameObject* beam = keep(spawn(Luch, {fromLeft ? p.x + 300 : p.x - 300, p.y, 0}));
        // An empty reference stands for a beam that did not spawn, so the wait and the clean-up
        // below need no case of their own.
        eng::ObjRef beamRef = beam ? beam->ref() : eng::ObjRef();
        co_await eng::wait(0.5);
        if (eng::GameObject* o = beamRef.get()) eng::world().destroy(*o);
        if (eng::GameObject* o = blRef.get()) eng::world().destroy(*o);
        co_await eng::wait(0.4);
    }
}

// Hands the copy back unchanged, null included, so a call can wrap spawn() directly and the caller
// still has to test the result.
eng::GameObject* SandboxDemo::keep(eng::GameObject* copy) {
    if (copy) copies_.push_back(copy->ref());
    return copy;
}

// A copy that has already ended gives null here and is skipped. Emptying the list keeps it from
// growing with every phase.
void SandboxDemo::clearLeftovers() {
    for (const eng::ObjRef& r : copies_)
        if (eng::GameObject* o = r.get()) eng::world().destroy(*o);
    copies_.clear();
}

void SandboxDemo::StartAttack() {
    clearLeftovers();
    Atk = true;
    // From -1 the first attack gets (-1 + 1) % 7 = 0, and after 6 comes (6 + 1) % 7 = 0 again.
    Phase = (Phase + 1) % kPhases;
    eng::logLine(std::string("sandbox: ") + kPhaseNames[Phase]);
    // The lambdas below run after this call has returned. Capturing this reference by reference
    // binds them to the world's own generator, not to a local.
    eng::Random& rng = eng::world().random();
    switch (Phase) {
    case 0:
        invokeRepeating("SpiralStep", 0, 0.08, [this] { SpiralStep(); });
        break;
    case 1:
        invokeRepeating("Herons", 0, 0.7, [this, &rng] {
            if (!Atk) return;
            eng::Vec3 cc = C();
            bool right = rng.chance();
            float y = cc.y + float(rng.range(-30, 30));
            eng::GameObject* h = keep(spawn(Caplya, {right ? cc.x + 260 : cc.x - 260, y, 0}));
            // From the left the template's own direction and sprite stand; from the right both are
            // turned, or the heron would fly backwards or away.
            if (h && right) {
                h->get<Moving>()->dir = -1;
                h->get<eng::SpriteRenderer>()->flipX = true;
            }
            if (h) h->add<Bird>().Hleb = Hleb;
        });
        break;
    case 2:
        startRoutine("BlasterShot", BlasterShot());
        break;
    case 3:
        invokeRepeating("Figures", 0, 0.6, [this, &rng] {
            if (!Atk) return;
            eng::Vec3 cc = C();
            // One draw settles both the tag and the colour, so the colour on screen always tells
            // which tag the figure carries.
            bool orange = rng.chance();
            eng::GameObject* f = keep(spawn(Figure, {cc.x - 200, cc.y + float(rng.range(-25, 25)), 0}));
            if (!f) return;
            f->tag = orange ? "OrangeAttack" : "BlueAttack";
            f->get<eng::SpriteRenderer>()->color = orange ? Orange : Cyan;
        });
        break;
    case 4:
        invokeRepeating("Shots", 0, 1.2, [this, &rng] {
            if (!Atk) return;
            IntPoint q = ringPoint(5);
            eng::Vec3 cc = C();
            // Each coordinate is stretched by 30: a q of (3, 4) lands 90 and 120 from C(). Phase 6
            // uses its ring point unscaled.
            keep(spawn(Bullet, {cc.x + float(q.x) * 30, cc.y + float(q.y) * 30, 0}));
            (void)rng;
        });
        break;
    case 5:
        invokeRepeating("Drops", 0, 0.5, [this, &rng] {
            if (!Atk) return;
            eng::Vec3 cc = C();
            eng::GameObject* d = keep(spawn(Caply, {cc.x + float(rng.range(-80, 80)), cc.y - 50, 0},
                                       eng::Orient::identity()));
            if (!d) return;
            auto* t = d->get<Tea_caplya>();
            t->X_speed = float(rng.range(-40, 40));
            t->Y_speed = 120;
            sound(33);
        });
        break;
    case 6:
        invokeRepeating("Planes", 0, 1.0, [this, &rng] {
            if (!Atk) return;
            eng::Vec3 cc = C();
            IntPoint q = ringPoint(130);
            keep(spawn(Samolt, {cc.x + float(q.x), cc.y + float(q.y), 0}, eng::Orient::identity()));
            if (eng::GameObject* p = keep(spawn(Samolt3, cc, eng::Orient::identity()))) {
                auto* pl = p->get<plane3_obj>();
                pl->pos0 = {cc.x - 150, cc.y, 0};
                pl->radius = 40;
                pl->minus = 1;
            }
            keep(spawn(Warning, {cc.x + float(rng.range(-100, 100)), cc.y + float(rng.range(-40, 40)), 0}));
            keep(spawn(Salut, {cc.x + float(rng.range(-120, 120)), cc.y - 60, 0}));
        });
        break;
    }
    // Set once for all phases. Shots, with a gap of 1.2, has time for five: at 0, 1.2, 2.4, 3.6
    // and 4.8 seconds.
    invoke("EndAttack", 5.0, [this] { EndAttack(); });
}

// The order follows what each step needs: the sound manager before the floor that takes its
// address, then the control, box and heart before the demo is attached to them.
void buildSandbox(eng::World& w) {
    eng::audio().setMasterVolume(1);
    AudioManagare& sd = addAudioManagare(w);
    const eng::Vec3 centre{320, 170, 0};
    BattleFloor floor = buildBattleFloor(w, centre, {1, 1}, {260, 130}, HeartRules::timedArena(), &sd);
    BattleBox box = floor.box;
    HeartController& heart = *floor.heart;
    heart.Sd = sd.ref<AudioManagare>();

    eng::GameObject& canvas = w.create("Canvas");
    auto& ctl = canvas.add<SandboxControl>();
    eng::GameObject& hp = w.create("HpScore");
    hp.transform.localPosition = {320, 80, 0};
    hp.add<eng::UIRect>().size = {200, 20};
    auto& hpText = hp.add<eng::Text>();
    hpText.fontSize = 14;
    ctl.HpScore = hpText.ref<eng::Text>();
    eng::GameObject& title = w.create("Title");
    title.transform.localPosition = {320, 330, 0};
    title.add<eng::UIRect>().size = {600, 24};
    auto& tt = title.add<eng::Text>();
    tt.text = "Sandbox";
    tt.fontSize = 16;

    // Made ahead of the other templates because both the warning and the firework are built with
    // it.
    eng::GameObject& boomT = templates::boom(w);
    eng::GameObject& host = w.create("Attacker");
    host.transform.localPosition = {centre.x - 175, centre.y, 0};
    auto& demo = host.add<SandboxDemo>();
    demo.attach(ctl.ref<eng::Component>(), box.plane->ref(), heart.gameObject().ref());
    demo.Sd = sd.ref<AudioManagare>();
    demo.Hleb = templates::bread(w).ref();
    demo.Caplya = templates::heron(w).ref();
    demo.Blaster = templates::blaster(w).ref();
    demo.Luch = templates::beam(w).ref();
    demo.Figure = templates::figure(w).ref();
    demo.Bullet = templates::shot(w).ref();
    demo.Caply = templates::drop(w).ref();
    demo.Samolt = templates::plane(w).ref();
    demo.Samolt3 = templates::circlingPlane(w).ref();
    demo.Warning = templates::warning(w, boomT).ref();
    demo.Salut = templates::firework(w, boomT).ref();
    demo.Block = templates::block(w).ref();
    // The last link: without it the delayed call in MainMenu finds no demo and the bench stays
    // idle.
    ctl.Demo = demo.ref<Attack>();
}

}  // namespace game

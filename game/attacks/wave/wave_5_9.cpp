/*
 * Runs five wave attacks built from timers, self-restarting routines and refs to spawned objects.
 * MegaFork keeps its many Spins as a list of due times and steps them from Update, while
 * PlaneAndVurdals goes round three timed steps that schedule one another. Tryaska widens and
 * narrows its ring by changing the radius held in the planes' components. EndAttack also has to
 * undo what the timers do not cover, such as the Spin list, a shifted box or the swaying
 * background.
 */
#include "game/attacks/wave/wave_5_9.h"

#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"

namespace game {

namespace {
eng::World& W() { return eng::world(); }
const eng::World::Name kForkPart("New Sprite (2)");
}  // namespace

// ---- MegaFork ---------------------------------------------------------------

void MegaFork::StartAttack() {
    const AttackEnvelope& e = envelope();
    const eng::Vec3 c = C();
    placeHeart({c.x + e.heart.x, c.y + e.heart.y, 0});
    setBox(e.box);
    // Each firing starts one more Spin; the period is the one left by the last run.
    invokeRepeating("Spin", 1, RepeatTime, [this] { Spin(); });
    startRoutine("ForkController", ForkController());
    Spin();
    invoke("PreEnd", 27, [this] { PreEnd(); });
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
    // Set only now, after the repeating timer and the first Spin took the value left by the last
    // run. After PreEnd that is 0.01, so new Spins join at about 100 a second instead of two,
    // while their later waits use 0.5.
    RepeatTime = 0.5f;
    Fog = refOf(spawn(Vert, C()));
    ZRot = 5;
}

void MegaFork::Update() {
    stepSpins();
    if (eng::GameObject* f = Fog.get()) f->transform.rotateZ(ZRot * W().deltaTime());
}

// The wait takes the period the field holds when it begins.
void MegaFork::Spin() { spins_.push_back(W().time() + RepeatTime); }

void MegaFork::stepSpins() {
    const double now = W().time();
    const float a = 3 + 0.3f * float(Iter);
    for (double& due : spins_) {
        // A hair of slack: a wait of whole ticks ends on its tick.
        if (due > now + 1e-9) continue;
        // Ten Spins at Iter 0 change the speed by 30 degrees per second every half second, so the
        // fork speeds up faster as Spins pile up.
        ZRot += Obratno ? -a : a;
        // Counted from now, not from the old due time, so a late frame gives one step and not
        // several to catch up. A changed RepeatTime takes hold here, once the running wait is
        // over.
        due = now + RepeatTime;
    }
}

eng::Routine MegaFork::ForkController() {
    co_await eng::wait(W().random().range(6, 8));
    Obratno = !Obratno;
    float s = ZRot;
    // The fork stops, but the Spins go on adding during the half second; the assignment after the
    // wait discards that. A speed of 200 comes back as -100 and, with Obratno now true, grows on
    // in the new direction.
    ZRot = 0;
    co_await eng::wait(0.5);
    ZRot = -0.5f * s;
    startRoutine("ForkController", ForkController());
}

void MegaFork::PreEnd() {
    // With an empty list the draw below would have an upper bound of -1. Returning here also
    // leaves RepeatTime at 0.5 for the next run.
    if (Colored.empty()) return;
    size_t k = size_t(W().random().range(0, int(Colored.size()) - 1));
    const std::string tag = k < ColoreName.size() ? ColoreName[k] : std::string("enemy");
    if (eng::GameObject* f = Fog.get()) {
        paint(f, Colored[k]);
        f->tag = tag;
    }
    RepeatTime = 0.01f;
    if (eng::GameObject* part = W().find(kForkPart)) {
        part->tag = tag;
        paint(part, Colored[k]);
    }
}

void MegaFork::EndAttack() {
    mainMenu();
    if (eng::GameObject* f = Fog.get()) W().destroy(*f);
    Iter += 1;
    cancelInvoke();
    // Spins are plain times in a list, not timers, so they need their own clearing; left in place,
    // they would go on stepping in the next run.
    stopSpins();
    stopRoutine("ForkController");
    setEnabled(false);
}

// ---- PlaneAndVurdals --------------------------------------------------------

void PlaneAndVurdals::StartAttack() {
    const AttackEnvelope& e = envelope();
    setBox(e.box);
    invokeRepeating("Spawn", 2, 2.2, [this] { Spawn(); });
    invoke("SpawnsAttackP1", 1, [this] { SpawnsAttackP1(); });
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
}

void PlaneAndVurdals::Spawn() {
    IntPoint p = ringPoint(radius);
    Xpos = p.x;
    Ypos = p.y;
    const eng::Vec3 c = C();
    spawn(Samolt, {c.x + float(Xpos), c.y + float(Ypos), 0});
}

void PlaneAndVurdals::SpawnsAttackP1() {
    if (eng::GameObject* v = Vur0.get()) W().destroy(*v);
    // The three steps follow one another after 0.65, 0.18 and 0.65 seconds, a round of 1.48. Side
    // and colour stay in fields, because SpawnsAttackP2 needs the same draws 0.83 seconds later.
    i = W().random().range(0, 1);
    i2 = W().random().range(0, 1);
    const eng::Vec3 h = H();
    eng::GameObject* v = spawn(Vurdal1, {h.x + (i2 == 0 ? -25.0f : 225.0f), h.y, 0});
    if (i2 == 1) flip(v);
    Vur0 = refOf(v);
    paint(v, i == 0 ? Cyan : Orange);
    invoke("SpawnsAttackP15", 0.65, [this] { SpawnsAttackP15(); });
}

void PlaneAndVurdals::SpawnsAttackP15() {
    if (eng::GameObject* v = Vur0.get()) W().destroy(*v);
    invoke("SpawnsAttackP2", 0.18, [this] { SpawnsAttackP2(); });
}

void PlaneAndVurdals::SpawnsAttackP2() {
    const eng::Vec3 h = H();
    eng::GameObject* v = spawn(Vurdal2, {h.x + 100, h.y, 0});
    if (i2 == 1) flip(v);
    Vur0 = refOf(v);
    // Cyan strikes hurt a heart that stands still, orange one that moves.
    if (v) {
        paint(v, i == 0 ? Cyan : Orange);
        v->tag = i == 0 ? "OrangeAttack" : "BlueAttack";
    }
    sound(12);
    invoke("SpawnsAttackP1", 0.65, [this] { SpawnsAttackP1(); });
    if (v) W().destroy(*v, 0.5);
}

void PlaneAndVurdals::EndAttack() {
    mainMenu();
    stopAll();
}

// ---- ToiletAndFly -----------------------------------------------------------

void ToiletAndFly::StartAttack() {
    const AttackEnvelope& e = envelope();
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
    // With a period of 2 seconds the throws come at 0.7, 1.3 and 1.9, then again from 2.7: left,
    // middle, right and a slightly longer gap.
    const double first[3] = {1.3, 0.7, 1.9};
    const char* names[3] = {"PeaPea1", "PeaPea2", "PeaPea3"};
    for (int k = 0; k < 3; ++k) invokeRepeating(names[k], first[k], 2, [this, k] { PeaPea(k); });
    double p = W().random().range(1.4f, 1.8f);
    invokeRepeating("CaplyiSpawn", 2, p, [this] { CaplyiSpawn(); });
    setBox(e.box);
    // Done before centreHeart, so the heart is placed after the box has moved; EndAttack takes
    // back the same 55, and the two amounts must match.
    shiftBox(55);
    centreHeart();
    for (const eng::Vec3& at : kToilets) spawn(Tolkan, at);
}

void ToiletAndFly::PeaPea(int k) {
    eng::GameObject* o = spawn(Govno, kToilets[k]);
    if (!o) return;
    if (auto* t = o->get<Tea_caplya>()) {
        t->X_speed = W().random().range(-104.0f, 104.0f);
        t->Y_speed = W().random().range(104.0f, 136.0f);
    }
}

void ToiletAndFly::CaplyiSpawn() {
    const eng::Vec3 c = C();
    int n = W().random().range(-75, 74);
    eng::GameObject* o = spawn(Muhi, {c.x + float(n), c.y + 130, 0});
    if (!o) return;
    if (Moving* m = mover(o)) m->dir = 2;
    flip(o);
    LookAt2D(P(), *o);
}

void ToiletAndFly::EndAttack() {
    mainMenu();
    cancelInvoke();
    shiftBox(-55);
    setEnabled(false);
}

// ---- SratPlane --------------------------------------------------------------

void SratPlane::StartAttack() {
    const AttackEnvelope& e = envelope();
    takeSound();
    setBox(e.box);
    centreHeart();
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
    const eng::Vec3 c = C();
    eng::GameObject* plane = spawn(Plane, {-500, 500, 0});
    PlaneInRoom = refOf(plane);
    if (plane) {
        if (auto* p = plane->get<plane3_obj>()) {
            p->radius = 120;
            p->pos0 = c;
        }
        plane->transform.rotateZ(90);
        plane->transform.localScale = {12, 12, 1};
    }
    eng::GameObject* srat = spawn(Srat, {-500, 500, 0});
    SratInRoom = refOf(srat);
    if (srat) {
        auto& p = srat->add<plane3_obj>();
        p.radius = 120;
        p.pos0 = {c.x + 10, c.y + 15, 0};
        srat->transform.localScale = {50, 50, 1};
    }
    startRoutine("Srati", Srati());
}

void SratPlane::burst() {
    eng::GameObject* s = SratInRoom.get();
    if (!s) return;
    sound(33);
    // The angles 360 to 480 repeat 0 to 120, so nine directions and four repeats make the 13
    // lumps. The random 1 to 26 degrees stays under the step of 40, so neighbouring directions
    // keep at least 15 degrees apart.
    for (int o = 0; o <= 480; o += 40) {
        eng::GameObject* lump = spawn(govno, s->transform.position(), s->transform.rotation());
        if (!lump) continue;
        lump->transform.rotateZ(float(o + W().random().range(1, 26)));
        if (Moving* m = mover(lump)) m->speed = 155;
        lump->transform.rotateZ(90);
    }
}

eng::Routine SratPlane::Srati() {
    co_await eng::wait(W().random().range(1.1f, 1.7f));
    burst();
    Sp = startRoutine("Srati", Srati());
}

void SratPlane::EndAttack() {
    mainMenu();
    cancelInvoke();
    stopRoutine(Sp);
    stopRoutine("Srati");
    setEnabled(false);
}

// ---- Tryaska ----------------------------------------------------------------

void Tryaska::StartAttack() {
    const AttackEnvelope& e = envelope();
    setBox(e.box);
    const eng::Vec3 c = C();
    placeHeart({c.x + e.heart.x, c.y + e.heart.y, 0});
    if (eng::GameObject* bg = Bg.get()) {
        auto& p = bg->add<plane3_obj>();
        p.radius = 70;
        p.pos0 = {283, 107, 0};
        p.Dangle = 0.02f;
        sway_ = p.ref<plane3_obj>();
    }
    PlaneSpawn();
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
}

void Tryaska::PlaneSpawn() {
    const eng::Vec3 c = C();
    for (int k = 0; k < 3; ++k) {
        // In radians, 90 is 14 full turns and about 117 degrees more, so the three stand near 0,
        // 117 and 233 degrees.
        float a = 90.0f * float(k);
        eng::GameObject* o = spawn(Samolt, circlePos(c, float(radius), a));
        // Ends up as the last plane, whose radius stands for the whole ring in ringRadius. If that
        // spawn fails, PlaneContrl skips both of its loops.
        sam = refOf(o);
        planes[size_t(k)] = sam;
        if (!o) continue;
        o->transform.rotateZ(90);
        if (auto* p = o->get<plane3_obj>()) {
            p->angle = a;
            p->radius = float(radius);
            p->pos0 = {283, 107, 0};
        }
    }
    startRoutine("PlaneContrl", PlaneContrl());
}

float Tryaska::ringRadius() const {
    eng::GameObject* s = sam.get();
    auto* p = s ? s->get<plane3_obj>() : nullptr;
    return p ? p->radius : 0;
}

void Tryaska::growRing(float d) {
    for (const eng::ObjRef& r : planes)
        if (eng::GameObject* o = r.get())
            if (auto* p = o->get<plane3_obj>()) p->radius += d;
}

eng::Routine Tryaska::PlaneContrl() {
    co_await eng::wait(1);
    // Without the test of sam, a vanished plane would read as radius 0 and keep this loop going.
    // From 70 it takes 90 steps to reach 160, and the loop below takes 130 steps down to 30.
    while (sam && ringRadius() < 160) {
        growRing(1);
        co_await eng::wait(0.005);
    }
    co_await eng::wait(1);
    while (sam && ringRadius() > 30) {
        growRing(-1);
        co_await eng::wait(0.005);
    }
    startRoutine("PlaneContrl", PlaneContrl());
}

void Tryaska::EndAttack() {
    // The background stops swaying and goes home.
    if (plane3_obj* p = sway_.get()) p->setEnabled(false);
    sway_ = {};
    // Comes after the sway is switched off, or the component could move the background away again.
    if (eng::GameObject* bg = Bg.get()) bg->transform.setPosition(kBgHome);
    mainMenu();
    cancelInvoke();
    stopRoutine("PlaneContrl");
    setEnabled(false);
}

}  // namespace game

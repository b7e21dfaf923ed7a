/*
 * Runs five arena attacks that share one shape: StartAttack sets the box and starts timers or
 * routines, these spawn the obstacles, and EndAttack calls mainMenu and stops what is still
 * pending. Repeating routines do one round and then start themselves again under the same name,
 * keeping the new handle in a field for EndAttack. Shahki ends on its third crossing, the others
 * on a timer. CaplyAndFly and Runner displace the box, so their EndAttack has to put it back.
 */
#include "game/attacks/wave/wave_0_4.h"

#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"

namespace game {

namespace {
eng::World& W() { return eng::world(); }
}  // namespace

// ---- BlasterAttack ----------------------------------------------------------

void BlasterAttack::StartAttack() {
    const AttackEnvelope& e = envelope();
    takeSound();
    centreHeart();
    setBox(e.box);
    IterationStart();
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
}

// One cycle: place two blasters, then let BlasterSpawned fire them, remove them and schedule this
// method again. The waits there add up to 2.5 seconds.
void BlasterAttack::IterationStart() {
    centreHeart();
    Var = W().random().range(0, 2);
    size_t slot = 0;
    const eng::Vec3 c = C();
    for (int row = 0; row < 3; ++row) {
        // Var must be 0, 1 or 2. With 1, the blasters stand at c.y + 35 and c.y - 35 and fill
        // slots 0 and 1; with no row skipped, a third write would run past Blaster's two slots.
        if (row == Var) continue;
        float y = c.y + 35 - 35.0f * float(row);
        eng::GameObject* b = spawn(Bl, {82, y, 0});
        Blaster[slot++] = refOf(b);
        sound(11);
    }
    C_ = startRoutine("BlasterSpawned", BlasterSpawned());
}

eng::Routine BlasterAttack::BlasterSpawned() {
    co_await eng::wait(1);
    for (const eng::ObjRef& r : Blaster) {
        eng::GameObject* b = r.get();
        if (!b) continue;  // a blaster gone already fires nothing
        eng::Vec3 p = b->transform.position();
        // A blaster at x 82 puts its beam at x 402. The beam's one second matches the wait below,
        // after which the blasters go too.
        if (eng::GameObject* beam = spawn(Luch, {p.x + 320, p.y, 0})) W().destroy(*beam, 1);
        sound(9);
    }
    co_await eng::wait(1);
    for (const eng::ObjRef& r : Blaster)
        if (eng::GameObject* b = r.get()) W().destroy(*b);
    co_await eng::wait(0.25);
    if (eng::GameObject* f = BlackFon.get()) f->setActive(true);
    co_await eng::wait(0.25);
    if (eng::GameObject* f = BlackFon.get()) f->setActive(false);
    // Scheduled with invoke, so between two cycles it is cancelInvoke in EndAttack, not
    // stopRoutine, that breaks the loop.
    invoke("IterationStart", 0, [this] { IterationStart(); });
}

void BlasterAttack::EndAttack() {
    mainMenu();
    cancelInvoke();
    stopRoutine(C_);
    stopRoutine("BlasterSpawned");
    // If the attack ends during the quarter second in which BlackFon is shown, the stopped routine
    // never reaches its own setActive(false), so it is hidden here.
    if (eng::GameObject* f = BlackFon.get()) f->setActive(false);
    setEnabled(false);
}

// ---- CaplyAndFly ------------------------------------------------------------

void CaplyAndFly::StartAttack() {
    const AttackEnvelope& e = envelope();
    setBox(e.box);
    eng::Vec3 c = C();
    // Must be read before moveBox, since EndAttack returns the box to this point.
    OldPos = {c.x, c.y};
    moveBox(kMovedBox);
    // Read again after the move: the heart and the piece are placed relative to the new position.
    c = C();
    placeHeart({c.x + e.heart.x, c.y + e.heart.y, 0});
    invokeRepeating("CaplyiSpawn", 1, 2, [this] { CaplyiSpawn(); });
    if (eng::GameObject* piece = spawn(Hleb, {c.x - 50, c.y - 50, 0}, eng::Orient::identity())) {
        piece->tag = "BlueAttack";
        W().destroy(*piece, 30);
    }
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
}

void CaplyAndFly::CaplyiSpawn() {
    int a = W().random().range(0, 2), b = W().random().range(0, 2);
    const eng::Vec3 h = H();
    // Values 0, 1 and 2 give heights of -90, -15 and +60 from h.y. The two sides draw separately
    // and may match.
    if (eng::GameObject* o = spawn(Caply, {h.x - 50, h.y + 75.0f * float(a) - 90, 0}))
        if (Moving* m = mover(o)) m->speed = 175;
    if (eng::GameObject* o = spawn(Caply, {h.x + 400, h.y + 75.0f * float(b) - 90, 0})) {
        if (Moving* m = mover(o)) m->dir = -1;
        flip(o, true, true);
        if (Moving* m = mover(o)) m->speed = 175;
    }
}

void CaplyAndFly::EndAttack() {
    moveBox({OldPos.x, OldPos.y, 0});
    mainMenu();
    stopAll();
}

// ---- Shahki -----------------------------------------------------------------

eng::Vec3 Shahki::at(size_t k) const {
    // An index past the list or a marker that is gone falls back to C(), so callers always get a
    // usable position.
    eng::GameObject* o = k < pos.size() ? pos[k].get() : nullptr;
    return o ? o->transform.position() : C();
}

void Shahki::StartAttack() {
    const AttackEnvelope& e = envelope();
    if (HitPenalty* sc = SC.get()) sc->setTimePays(false);  // this wave pays per crossing only
    setBox(e.box);
    // Takes the grid limits from the markers once; layGrid relies on them, so this comes before
    // the routines start.
    Metki();
    placeHeart(at(1));
    startRoutine("Spawn", Spawn());
    startRoutine("Progress", Progress());
}

void Shahki::Metki() {
    Xmax = at(0).x - 30;
    Xmin = at(1).x + 40;
    Ymax = at(2).y - 1;
    Ymin = at(3).y - 1;
}

void Shahki::layGrid() {
    // With Xmin 100 and Xmax 200 the columns start at 100, 138 and 176. Equal parity of i and j
    // keeps every other square: rows 0, 2, 4 in column 0 and rows 1, 3, 5 in column 1.
    for (i = 0; Xmin + kSquare * float(i) < Xmax; ++i)
        for (j = 0; j < kMaxRows && Ymax - kSquare * float(j) > Ymin; ++j)
            if (i % 2 == j % 2) spawn(Warning, {Xmin + kSquare * float(i), Ymax - kSquare * float(j), 0});
}

eng::Routine Shahki::Spawn() {
    co_await eng::wait(1.2);
    layGrid();
    // A new grid follows 1.2 seconds after this one, until EndAttack stops the routine.
    Sp = startRoutine("Spawn", Spawn());
}

eng::Routine Shahki::Progress() {
    // Copied once, so all three legs are measured against the ends as they were at the start.
    const eng::Vec3 right = at(0), left = at(1);
    auto cross = [this](float x, bool toRight) {
        return eng::until([this, x, toRight] { return toRight ? P().x > x : P().x < x; });
    };
    auto score = [this] {
        if (HitPenalty* sc = SC.get()) sc->pay(100);
    };
    eng::ObjRef goal = refOf(spawn(Obmanka, {right.x - 10, C().y, 0}));
    // The crossing counts 20 short of the goal object: with right.x at 400 the goal stands at 390
    // and the leg is done beyond 370. The left end mirrors this.
    co_await cross(right.x - 30, true);
    if (eng::GameObject* g = goal.get()) W().destroy(*g);
    score();
    goal = refOf(spawn(Obmanka, {left.x + 10, C().y, 0}));
    co_await cross(left.x + 30, false);
    if (eng::GameObject* g = goal.get()) W().destroy(*g);
    score();
    goal = refOf(spawn(Obmanka, {right.x - 10, C().y, 0}));
    co_await cross(right.x - 30, true);
    if (eng::GameObject* g = goal.get()) W().destroy(*g);
    score();
    // Must stay last, because EndAttack stops "Progress", the routine it is called from.
    EndAttack();
}

void Shahki::EndAttack() {
    mainMenu();
    cancelInvoke();
    stopRoutine(Sp);
    stopRoutine("Spawn");
    stopRoutine("Progress");
    setEnabled(false);
}

// ---- Runner -----------------------------------------------------------------

void Runner::StartAttack() {
    const AttackEnvelope& e = envelope();
    setBox(e.box);
    shiftBox(25);
    centreHeart();
    startRoutine("SpawnUp", SpawnUp());
    startRoutine("LeftSpawn", LeftSpawn());
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
}

eng::Routine Runner::SpawnUp() {
    // The wait shrinks by 0.25 a round: 2.75 seconds with Uscor at 0.25, down to 1 with Uscor at
    // 2. From then on t is no longer above 1, and both values stay put.
    float t = 3 - Uscor;
    if (t > 1) {
        Uscor += 0.25f;
        t = 3 - Uscor;
    }
    co_await eng::wait(t);
    int n = W().random().range(0, 2);
    const float offsets[3] = {-40, 0, 40};
    const eng::Vec3 c = C();
    eng::ObjRef planes[2];
    int k = 0;
    for (int lane = 0; lane < 3; ++lane) {
        // n must name one of the three lanes, since planes holds only two.
        if (lane == n) continue;
        eng::GameObject* o = spawn(DownOb, {c.x + offsets[lane], c.y + 90, 0});
        if (o)
            if (auto* s = o->get<samoloti_obj>()) {
                s->Stop = false;
                // The planes creep at 30 for a quarter second, which shows the lanes before the
                // dive.
                s->Speed = 30;
            }
        if (o) o->transform.rotateZ(-180);
        planes[k++] = refOf(o);
    }
    co_await eng::wait(0.25);
    for (const eng::ObjRef& r : planes)
        if (eng::GameObject* o = r.get())
            if (auto* s = o->get<samoloti_obj>()) s->Speed = int(148 + 25 * Uscor);
    Su = startRoutine("SpawnUp", SpawnUp());
}

eng::Routine Runner::LeftSpawn() {
    co_await eng::wait(W().random().range(2, 3));
    // P() is read after the wait, so the plane takes the height at the moment it appears.
    eng::GameObject* o = spawn(DownOb, {-150 - C().x, P().y, 0});
    if (o) {
        if (auto* s = o->get<samoloti_obj>()) {
            s->Stop = false;
            s->Speed = 250;
        }
        o->transform.rotateZ(-90);
    }
    Sl = startRoutine("LeftSpawn", LeftSpawn());
}

void Runner::EndAttack() {
    mainMenu();
    cancelInvoke();
    stopRoutine(Su);
    stopRoutine(Sl);
    stopRoutine("SpawnUp");
    stopRoutine("LeftSpawn");
    // Undoes the shift of 25 made in StartAttack; the two numbers must stay opposite.
    shiftBox(-25);
    setEnabled(false);
}

// ---- PlanesCircule ----------------------------------------------------------

void PlanesCircule::StartAttack() {
    const AttackEnvelope& e = envelope();
    setBox(e.box);
    invokeRepeating("Spawn", 2, 3.2, [this] { Spawn(); });
    // With FromCap set, the run lasts 12 seconds whatever the envelope says.
    invoke("EndAttack", FromCap ? 12 : e.seconds, [this] { EndAttack(); });
}

void PlanesCircule::Spawn() {
    int a = W().random().range(0, 2);
    const eng::Vec3 c = C();
    for (int k = 0; k < 6; ++k) {
        // Six planes at 45 degree steps cover 0 to 225, which leaves the ring open between 225 and
        // 360.
        float ang = 45.0f * float(k);
        eng::GameObject* o = spawn(Samolt, circlePos(c, float(radius), ang));
        sam = refOf(o);
        if (!o) continue;
        auto* p = o->get<plane3_obj>();
        if (!p) continue;
        // The same angle and radius that circlePos was given, so the plane's own state agrees with
        // where it was placed.
        p->angle = ang;
        p->radius = float(radius);
        const float dy[3] = {-60, 0, 60};
        const float turn[3] = {115, 90, 75};
        // One draw picks height, turn and Deltamoving together: a = 0 starts 60 below with turn
        // 115 and Deltamoving 1, a = 1 level with 90 and 0, a = 2 60 above with 75 and -1.
        p->pos0 = {c.x - 220, c.y + dy[a], 0};
        o->transform.rotateZ(turn[a]);
        p->Deltamoving = float(1 - a);
        p->minus = 1;
        p->Dangle = 0.034f;
    }
}

void PlanesCircule::EndAttack() {
    mainMenu();
    stopAll();
}

}  // namespace game

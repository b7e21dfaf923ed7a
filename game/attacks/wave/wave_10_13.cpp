/*
 * Runs four wave attacks as timers and routines. StartAttack sets up the box, spawns the props and
 * schedules the repeating steps and EndAttack, which stops that work again. Objects needed later
 * are kept as refs and looked up before use, because they can be gone by then. The routines of the
 * last two attacks start a fresh copy of themselves under the same name, so stopping by name ends
 * the chain.
 */
#include "game/attacks/wave/wave_10_13.h"

#include <algorithm>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"

namespace game {

namespace {
eng::World& W() { return eng::world(); }
const eng::World::Name kForkPart("New Sprite (2)");
}  // namespace

// ---- MassForkV2 -------------------------------------------------------------

void MassForkV2::StartAttack() {
    const AttackEnvelope& e = envelope();
    invoke("Spawn", 1, [this] { Spawn(); });
    // The flip comes every second and the redraw every 2.01, so the two drift apart: a direction
    // drawn at 3.01 holds until 4, runs backwards until 5, turns again and is redrawn at 5.02.
    invokeRepeating("MoveControl2", 1, 1, [this] { MoveControl2(); });
    invokeRepeating("MoveControl", 1, 2.01, [this] { MoveControl(); });
    // The period is the frame time read once, here. Move shifts by whole units without scaling by
    // time, so the ring's drift speed depends on this period.
    invokeRepeating("Move", 0, W().deltaTime(), [this] { Move(); });
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
    setBox(e.box);
}

void MassForkV2::Spawn() {
    const eng::Vec3 c = C();
    for (size_t k = 0; k < 6; ++k) {
        // The angle counts as radians for circlePos: 45 is seven full turns and about 58 degrees
        // more. The six therefore stand near 0, 58, 117, 175, 233 and 292 degrees, an almost even
        // ring.
        float a = 45.0f * float(k);
        eng::GameObject* o = spawn(Samolt, circlePos(c, float(radius), a));
        if (!o) continue;
        if (auto* p = o->get<plane3_obj>()) {
            p->angle = a;
            p->radius = float(radius);
            p->pos0 = {c.x, c.y, 0};
            p->minus = 0;
        }
        if (k < Forks.size()) Forks[k] = o->ref();
    }
}

void MassForkV2::Move() {
    for (size_t k = 0; k < std::min<size_t>(6, Forks.size()); ++k)
        if (eng::GameObject* o = Forks[k].get())
            if (auto* p = o->get<plane3_obj>()) p->pos0 = p->pos0 + eng::Vec3{float(Up), float(Right), 0};
}

void MassForkV2::MoveControl() {
    Up = W().random().range(-1, 1);
    Right = W().random().range(-1, 1);
}

void MassForkV2::MoveControl2() {
    Up = -Up;
    Right = -Right;
}

void MassForkV2::EndAttack() {
    mainMenu();
    stopAll();
}

// ---- Kalovrat ---------------------------------------------------------------

void Kalovrat::StartAttack() {
    const AttackEnvelope& e = envelope();
    takeSound();
    setBox(e.box);
    eng::Vec3 c = C();
    // Saved before moveBox, since EndAttack puts the box back from it. The position is then read
    // again, so that heart and figure use the moved place.
    OrigPos = {c.x, c.y};
    moveBox({292, 163, 0});
    c = C();
    placeHeart({c.x + e.heart.x, c.y + e.heart.y, 0});
    eng::GameObject* figure = spawn(Sru, c, eng::Orient::identity());
    Cp_ = refOf(figure);
    if (figure) {
        figure->transform.localScale = {80, 80, 1};
        W().destroy(*figure, EndAttackT);
    }
    invokeRepeating("Srat", 1, 0.25, [this] { Srat(); });
    invoke("EndAttack", EndAttackT, [this] { EndAttack(); });
    // Adding 1 to the index rather than taking 1 from the size keeps an empty list from wrapping
    // round to a huge count. Five positions give four plates.
    for (size_t k = 0; k + 1 < pos.size(); ++k) {
        eng::GameObject* p = spawn(Plate, {pos[k].x, pos[k].y, 0}, eng::Orient::identity());
        if (!p) continue;
        p->transform.localScale = {40, 40, 1};
        W().destroy(*p, EndAttackT);
    }
}

void Kalovrat::Srat() {
    // At 17, the three pieces are turned to 17, 137 and 257 degrees. Four calls a second advance
    // the angle by 60 to 76 degrees.
    Zpos += float(W().random().range(15, 19));
    sound(33);
    eng::GameObject* figure = Cp_.get();
    if (!figure) return;
    for (int o = 0; o < 360; o += 120) {
        eng::GameObject* piece = spawn(Hleb, figure->transform.position());
        if (!piece) continue;
        piece->transform.localScale = {80, 80, 1};
        piece->transform.rotateZ(Zpos + float(o));
        if (Moving* m = mover(piece)) m->IsLine = true;
    }
}

void Kalovrat::EndAttack() {
    moveBox({OrigPos.x, OrigPos.y, 0});
    mainMenu();
    stopAll();
}

// ---- PoluFork ---------------------------------------------------------------

void PoluFork::StartAttack() {
    const AttackEnvelope& e = envelope();
    const eng::Vec3 c = C();
    placeHeart({c.x + e.heart.x, c.y + e.heart.y, 0});
    setBox(e.box);
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
    eng::GameObject* fog = spawn(Vert, C());
    Fog = refOf(fog);
    if (eng::GameObject* part = W().find(kForkPart)) part->setActive(false);
    if (fog)
        if (auto* col = fog->get<eng::BoxCollider>()) col->setSize({9.61f, 0.39f});
    ZRot = 35;
    startRoutine("Gadit", Gadit());
}

void PoluFork::Update() {
    if (eng::GameObject* f = Fog.get()) f->transform.rotateZ(ZRot * W().deltaTime());
}

eng::Routine PoluFork::Gadit() {
    co_await eng::wait(1.5);
    int a = W().random().range(0, 1);
    const eng::Vec3 c = C();
    // A draw of 0 puts the heron 55 to the left at speed 125; a draw of 1 puts it 55 to the right,
    // flipped, at speed -125.
    eng::GameObject* heron = spawn(Caplya, {c.x - 55 + 110.0f * float(a), c.y + 135, 0});
    if (heron) {
        Moving* m = mover(heron);
        if (m) m->speed = 125;
        if (a == 1) {
            if (m) m->speed = -m->speed;
            flip(heron);
        }
        auto& bird = heron->add<Bird>();
        bird.MinDel = 0.5f;
        bird.MaxDel = 1;
        bird.Hleb = Hleb;
    }
    startRoutine("Gadit", Gadit());
}

void PoluFork::EndAttack() {
    mainMenu();
    stopRoutine("Gadit");
    if (eng::GameObject* f = Fog.get()) W().destroy(*f);
    stopAll();
}

// ---- PlaneAndMig ------------------------------------------------------------

double PlaneAndMig::period(double drawn, int iter) { return std::max(kMinPeriod, drawn - 0.2 * iter); }

void PlaneAndMig::StartAttack() {
    const AttackEnvelope& e = envelope();
    setBox(e.box);
    double p = W().random().range(2.1f, 2.4f);
    // Iter shortens the one draw made for this run: 2.1 gives 1.7 at Iter 2 and would give 0.1 at
    // Iter 10, where the floor of 0.25 takes over.
    invokeRepeating("Spawn", 2, period(p, Iter), [this] { Spawn(); });
    startRoutine("Mig", Mig());
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
}

void PlaneAndMig::Spawn() {
    // The bound is drawn before each plane: two planes, a third half the time.
    for (int k = 0; k < W().random().range(2, 3); ++k) {
        IntPoint pt = ringPoint(radius);
        Xpos = pt.x;
        Ypos = pt.y;
        const eng::Vec3 p = P();
        eng::GameObject* o = spawn(Samolt, {p.x + float(Xpos), p.y + float(Ypos), 0});
        if (o)
            if (auto* s = o->get<samoloti_obj>()) s->Speed = 80 + 9 * Iter;
    }
}

void PlaneAndMig::sortJC(int order) {
    if (eng::UIRect* r = JC.get()) r->canvasOrder = order;
}

eng::Routine PlaneAndMig::Mig() {
    co_await eng::wait(2);
    if (eng::GameObject* f = Blackfon.get()) f->setActive(true);
    sortJC(1);
    co_await eng::wait(0.5 + 0.1 * Iter);
    if (eng::GameObject* f = Blackfon.get()) f->setActive(false);
    sortJC(0);
    Bf = startRoutine("Mig", Mig());
}

void PlaneAndMig::EndAttack() {
    mainMenu();
    // The end can come while the screen is black, cutting Mig off before its own reset, so the
    // draw order and the cover are put back here.
    sortJC(0);
    Iter += 1;
    stopRoutine("Mig");
    cancelInvoke();
    if (eng::GameObject* f = Blackfon.get()) f->setActive(false);
    setEnabled(false);
}

}  // namespace game

/*
 * Runs five wave attacks: plates sliding across, and blasters or planes placed on circles.
 * StartAttack sets the box and starts timers or routines, which go on until EndAttack stops them;
 * FinaleBlaster instead counts its blasters and calls EndAttack itself. The three blaster attacks
 * share blasterSpot to find a place beside the box and on the screen. Firing code looks its
 * blaster up again after a wait, as it may be gone. BlasterV2, PlaneKrest and FinaleBlaster raise
 * Iter at the end, which changes the pace or length of the next run.
 */
#include "game/attacks/wave/wave_15_19.h"

#include <algorithm>
#include <cmath>

#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/wave/wave_layout.h"
#include "game/frontend/comfort.h"

namespace game {

namespace {
eng::World& W() { return eng::world(); }

// How far a blaster's centre keeps from the box's walls and the screen's
// edges: its half-diagonal, plus the frame's width on the box side.
constexpr float kClearOfBox = 26, kClearOfScreen = 18;
// The HUD's row along the top of the screen stays clear of blasters.
constexpr float kScreenTop = wave_scene::kHudBarBottom - kClearOfScreen;

// The circle position at angle `a` (radians), radius `r`, around the box
// centre, moved out along its ray to stand clear of the box, then back in to
// stand on the screen: a wide box or a long radius would put it in the box or
// off the screen.
eng::Vec3 blasterSpot(const eng::GameObject* box, eng::Vec3 c, float r, float a) {
    const eng::Vec2 d{std::cos(a), std::sin(a)};
    // The distance along the ray from c to the edge of the rectangle
    // [x0, x1] x [y0, y1] that holds c.
    auto exitAt = [&](float x0, float x1, float y0, float y1) {
        // A unit direction has one component of at least 0.7 in size, so one test below replaces
        // this large start. The 1e-6 limits skip sides the ray runs along, where the division
        // would blow up.
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (x1 - c.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (x0 - c.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (y1 - c.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (y0 - c.y) / d.y);
        return t;
    };
    if (box) {
        const eng::GameObject* top = box->child("1st");
        const eng::GameObject* left = box->child("2st");
        const eng::GameObject* bottom = box->child("3st");
        const eng::GameObject* right = box->child("4st");
        if (top && left && bottom && right)
            r = std::max(r, exitAt(left->transform.position().x - kClearOfBox,
                                   right->transform.position().x + kClearOfBox,
                                   bottom->transform.position().y - kClearOfBox,
                                   top->transform.position().y + kClearOfBox));
    }
    // The screen limit comes last and so wins over the box margin. Example at angle 0 with c.x 320
    // and a right wall at 420: radius 90 grows to 126, and the screen allows 302, so 126 stands.
    r = std::min(r, exitAt(kClearOfScreen, 640 - kClearOfScreen, kClearOfScreen, kScreenTop));
    return circlePos(c, r, a);
}
}  // namespace

// ---- TarelkiAgain -----------------------------------------------------------

void TarelkiAgain::StartAttack() {
    const AttackEnvelope& e = envelope();
    centreHeart();
    setBox(e.box);
    startRoutine("SpawnTar", SpawnTar());
    invoke("ChangeDir", 15, [this] { ChangeDir(); });
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
}

eng::Routine TarelkiAgain::SpawnTar() {
    const eng::Vec3 c = C(), h = H();
    // Read once, so both plates of a pair agree: with 1 the upper starts on the left and the lower
    // on the right, with -1 the reverse. ChangeDir affects the next pair only.
    const float d = float(dir);
    eng::GameObject* upper = spawn(Tarelka, {c.x - 190 * d, h.y + 40, 0});
    if (Moving* m = mover(upper)) m->speed = int(80 * d);
    eng::GameObject* lower = spawn(Tarelka, {c.x + 190 * d, h.y - 40, 0});
    if (Moving* m = mover(lower)) m->speed = int(-80 * d);
    for (eng::GameObject* o : {upper, lower})
        if (o) o->transform.localScale = {100, 125, 0};
    co_await eng::wait(1.4);
    Spawn = startRoutine("SpawnTar", SpawnTar());
}

void TarelkiAgain::EndAttack() {
    mainMenu();
    cancelInvoke();
    stopRoutine(Spawn);
    // The handle is first set when SpawnTar restarts itself; the routine started by StartAttack is
    // reached only by its name.
    stopRoutine("SpawnTar");
    setEnabled(false);
}

// ---- CircleBlasters ---------------------------------------------------------

void CircleBlasters::StartAttack() {
    const AttackEnvelope& e = envelope();
    takeSound();
    setBox(e.box);
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
    Spawn();
}

void CircleBlasters::Spawn() {
    const eng::Vec3 c = C();
    for (size_t k = 0; k < 8; ++k) {
        // The angle counts as radians: a step of 40 is six full turns and about 132 degrees more.
        // The eight stand near 0, 132, 264, 35, 167, 299, 71 and 203 degrees, so neighbours in the
        // list are not neighbours on the circle.
        eng::GameObject* b = spawn(Blaster, blasterSpot(boxObj(), c, float(radius), 40.0f * float(k)));
        Bls[k] = refOf(b);
        if (b) blasterAim(*b, P());
    }
    Bs = startRoutine("BlasterFire", BlasterFire());
}

eng::Routine CircleBlasters::BlasterFire() {
    // Drawn once for the whole round, so the blaster that flickers is also the one that fires.
    const size_t n = size_t(W().random().range(0, 7));
    co_await eng::wait(0.05);
    // Black and white by turns: components above 1 count as 1. With reduced
    // flashing the chosen blaster glows steadily instead.
    const bool calm = comfort::reducedFlashing();
    const eng::Color glow = eng::Color::rgb(255, 230, 120);
    const eng::Color dark = calm ? glow : eng::Color::rgb(0, 0, 0), light = calm ? glow : eng::Color{1, 1, 1, 1};
    // Seven dark and light turns with 13 waits of 0.05 take 0.65 seconds. With the 0.05 before and
    // the 0.45 after, a new blaster is chosen about every 1.15 seconds.
    for (int k = 1; k <= 7; ++k) {
        paint(Bls[n].get(), dark);
        sound(32);
        co_await eng::wait(0.05);
        paint(Bls[n].get(), light);
        sound(32);
        if (k < 7) co_await eng::wait(0.05);
    }
    if (eng::GameObject* b = Bls[n].get()) {
        if (eng::GameObject* beam = spawn(Beam, b->transform.position(), b->transform.rotation())) {
            beam->transform.localScale = {105, 40, 1};
            W().destroy(*beam, 0.5);
        }
        sound(9);
    }
    // The flicker ends on white by itself; the steady glow has to be taken off here.
    if (calm) paint(Bls[n].get(), eng::Color{1, 1, 1, 1});
    co_await eng::wait(0.45);
    Bs = startRoutine("BlasterFire", BlasterFire());
}

void CircleBlasters::EndAttack() {
    mainMenu();
    cancelInvoke();
    stopRoutine(Bs);
    stopRoutine("BlasterFire");
    setEnabled(false);
}

// ---- BlasterV2 --------------------------------------------------------------

double BlasterV2::spawnWait(int iter) { return std::max(kMinWait, 1.1 - 0.08 * iter); }

void BlasterV2::StartAttack() {
    const AttackEnvelope& e = envelope();
    takeSound();
    shiftBox(40);
    centreHeart();
    setBox(e.box);
    startRoutine("BlasterSpawn", BlasterSpawn());
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
}

eng::Routine BlasterV2::BlasterSpawn() {
    // Iter 5 waits 0.7 seconds; from Iter 13 on, where the formula gives 0.06, the floor of 0.1
    // holds.
    co_await eng::wait(spawnWait(Iter));
    const int a = W().random().range(0, 359);
    eng::GameObject* b = spawn(Blaster, blasterSpot(boxObj(), C(), float(radius), float(a)));
    sound(11);
    if (b) {
        // The blaster must outlive fireDelay, which is 0.65 seconds at Iter 0 and 1.97 at Iter 33,
        // or BlasterFire finds it gone and no beam comes.
        W().destroy(*b, 2);
        blasterAim(*b, P());
        startRoutine("BlasterFire", BlasterFire(b->ref(), float(a)));
    }
    BlasterGenerator = startRoutine("BlasterSpawn", BlasterSpawn());
}

eng::Routine BlasterV2::BlasterFire(eng::ObjRef pos, float angle) {
    co_await eng::wait(fireDelay(Iter));
    eng::GameObject* b = pos.get();
    if (!b) co_return;  // gone with its timed end or the wave's cleanup
    if (eng::GameObject* beam = spawn(Beam, b->transform.position(), b->transform.rotation())) W().destroy(*beam, 0.3);
    sound(9);
}

void BlasterV2::EndAttack() {
    shiftBox(-40);
    mainMenu();
    cancelInvoke();
    Iter += 1;
    stopRoutine(BlasterGenerator);
    stopRoutine("BlasterSpawn");
    setEnabled(false);
}

// ---- PlaneKrest -------------------------------------------------------------

double PlaneKrest::period(int iter) { return std::max(kMinPeriod, 1.6 - 0.16 * iter); }

void PlaneKrest::StartAttack() {
    const AttackEnvelope& e = envelope();
    setBox(e.box);
    invokeRepeating("Spawn", 1, period(Iter), [this] { Spawn(); });
    invoke("EndAttack", e.seconds, [this] { EndAttack(); });
}

void PlaneKrest::Spawn() {
    const eng::Vec3 p = P();
    for (int k = 0; k < 6; ++k) {
        // In radians, 45 steps by about 58 degrees, and each finished run turns the whole ring by
        // 15, about 139 degrees.
        float a = 45.0f * float(k) + 15.0f * float(Iter);
        eng::GameObject* o = spawn(Samolt, circlePos(p, float(radius), a));
        sam = refOf(o);
        if (!o) continue;
        if (auto* s = o->get<samoloti_obj>()) {
            s->Speed = -(40 + 5 * Iter);
            s->Revenge(0.5f, 175);
        }
        flip(o, false, false);
        // Bounds the planes alive: at the shortest period of 0.2 seconds, about 25 rings of six,
        // 150 planes, overlap.
        W().destroy(*o, 5);
    }
}

void PlaneKrest::EndAttack() {
    mainMenu();
    Iter += 1;
    stopAll();
}

// ---- FinaleBlaster ----------------------------------------------------------

void FinaleBlaster::StartAttack() {
    const AttackEnvelope& e = envelope();
    takeSound();
    setBox(e.box);
    centreHeart(e.heart);
    startRoutine("BlasterSpawn", BlasterSpawn());
}

eng::Routine FinaleBlaster::BlasterSpawn() {
    for (int k = 0;; ++k) {
        // With no timed end, this count sets the length: 70 blasters at 0.25 seconds take 17.5
        // seconds, 90 at Iter 4 take 22.5. EndAttack raises Iter and with it the count, so the
        // co_return must follow or this test could let the loop go on.
        if (k >= blasters()) {
            EndAttack();
            co_return;
        }
        const eng::Vec3 c = C();
        // Half a radian is about 28.6 degrees, so a turn takes between 12 and 13 blasters and the
        // next turn does not land on the same angles.
        eng::GameObject* b = spawn(Blaster, blasterSpot(boxObj(), c, float(radius), 0.5f * float(k)));
        sound(11);
        if (b) {
            blasterAim(*b, c);
            startRoutine("BlasterFire", BlasterFire(b->ref(), 0.5f * float(k)));
            W().destroy(*b, 3);
        }
        co_await eng::wait(0.25);
    }
}

eng::Routine FinaleBlaster::BlasterFire(eng::ObjRef pos, float angle) {
    co_await eng::wait(0.05);
    eng::GameObject* b = pos.get();
    if (!b) co_return;
    if (eng::GameObject* beam = spawn(Beam, b->transform.position(), b->transform.rotation())) {
        beam->transform.localScale = {105, 30, 1};
        W().destroy(*beam, 0.55);
    }
    sound(9);
}

void FinaleBlaster::EndAttack() {
    mainMenu();
    cancelInvoke();
    stopRoutine("BlasterSpawn");
    Iter += 1;
    setEnabled(false);
}

}  // namespace game

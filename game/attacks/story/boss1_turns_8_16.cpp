/*
 * Runs the first boss's turns 8 to 16, each attack as a set of named timers on its own component.
 * In turns 8 to 15 StartAttack calls `prepare()` and schedules both the spawning and EndAttack;
 * the spawners place copies around the host H() or the box centre C() and do nothing while Atk is
 * false. Turns 9, 11 and 12 start their repeating spawner in Start, so its beat counts from there
 * and not from StartAttack. `spawn` leaves its copy in Cp, where later steps find it, while
 * `copyOf` does not touch Cp. Turn 16 speaks three lines instead and schedules no end.
 */
#include "game/attacks/story/boss1_turns_8_16.h"

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/common/templates.h"
#include "game/attacks/story/boss1_attacks.h"
#include "game/attacks/story/boss1_templates_8_16.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/heart/heart_controller.h"
#include "game/text.h"

namespace game {

namespace {

constexpr const char* kTable = "boss1_attacks_8_16";

// Without a box the width counts as 0, which leaves callers their fixed offset.
float scaleX(const eng::GameObject* box) { return box ? box->transform.localScale.x : 0; }

}  // namespace

// ---- turn 8 ------------------------------------------------------------------------------------

void Attack10::StartAttack() {
    prepare();
    invoke("BlasterSpawn", 0.5, [this] { BlasterSpawn(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

// One round is this step, EndMoving after 1 second, Fire at 1.5, End at 2 and the next round at
// 2.5. The first round starts at 0.5, so beams come 2, 4.5 and 7 seconds into the turn. Only this
// step tests Atk, so clearing it keeps a new round from starting.
void Attack10::BlasterSpawn() {
    if (!Atk) return;
    invoke("EndMoving", 1, [this] { EndMoving(); });
    sound(10);
    // EndMoving, Fire and End all work on the blaster held in Cp.
    Cp = refOf(blaster::arrive(Blaster, kApproach, H(), C(), P(), transform().rotation()));
}

void Attack10::EndMoving() {
    invoke("Fire", 0.5, [this] { Fire(); });
    sound(11);
    blaster::stop(Cp.get());
}

void Attack10::Fire() {
    invoke("End", 0.5, [this] { End(); });
    sound(9);
    // Kept so that End can clear the beam together with its blaster.
    LuchGO = refOf(blaster::fire(Luch, Cp.get(), transform().rotation()));
}

void Attack10::End() {
    invoke("BlasterSpawn", 0.5, [this] { BlasterSpawn(); });
    blaster::clear(LuchGO, Cp);
}

// ---- turn 9 ------------------------------------------------------------------------------------

void Attack8::Start() {
    // Without a host the two colour fields keep the values they already have.
    if (StoryHost* h = host()) {
        Cyan = h->cyanColour();
        Orange = h->orangeColour();
    }
    invokeRepeating("CaplyiSpawn", 2, 1.75, [this] { CaplyiSpawn(); });
}

void Attack8::StartAttack() {
    prepare();
    if (eng::GameObject* h = heart())
        if (auto* hc = h->get<HeartController>()) hc->speed = 0;
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void Attack8::CaplyiSpawn() {
    if (!Atk) return;
    bool orange = eng::world().random().range(0, 1) == 1;
    eng::Vec3 h = H();
    // The slab's picture sits 130 units right of its position at scale 120, so 45 + 130 = 175 puts
    // it over the box centre, which is 175 right of the host.
    eng::GameObject* b = spawn(Bullet, {h.x + 45, h.y + 100, 0});
    if (!b) return;
    Moving* m = mover(b);
    if (m) {
        m->IsLine = false;
        m->VerhNiz = true;
        m->dir = 2;
        m->speed = 68;
    }
    b->transform.localScale = {120, 120, 1};
    b->tag = orange ? "OrangeAttack" : "BlueAttack";
    if (auto* r = b->get<eng::SpriteRenderer>()) r->color = orange ? Orange : Cyan;
    // Enabled last, so the mover's first frame already uses the direction and speed set above.
    if (m) m->setEnabled(true);
}

// ---- turn 10 -----------------------------------------------------------------------------------

void Attack11::StartAttack() {
    prepare();
    invokeRepeating("CaplyiSpawn", 3, 1.5, [this] { CaplyiSpawn(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void Attack11::CaplyiSpawn() {
    if (!Atk) return;
    eng::Random& rng = eng::world().random();
    eng::Vec3 h = H();
    // The box centre is 175 right of the host, so -50 and 400 both start a heron 225 units from
    // it. Each draws its own lane, and both may get the same one.
    spawn(Caply, {h.x - 50, h.y + kLanes[rng.range(0, 2)], 0});
    eng::GameObject* back = spawn(Caply, {h.x + 400, h.y + kLanes[rng.range(0, 2)], 0});
    if (Moving* m = mover(back)) m->dir = -1;
    flip(back, true, true);
}

// ---- turn 11 -----------------------------------------------------------------------------------

void Attack7::Start() { invokeRepeating("CaplyiSpawn", 2, 1.75, [this] { CaplyiSpawn(); }); }

void Attack7::StartAttack() {
    prepare();
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void Attack7::CaplyiSpawn() {
    if (!Atk) return;
    // One lane of three stays open as the way through; the other two are closed from both sides.
    int open = eng::world().random().range(0, 2);
    for (int k = 0; k < 3; ++k)
        if (k != open) fillLane(k);
}

void Attack7::fillLane(int k) {
    eng::Vec3 h = H();
    float y = h.y + kLanes[k];
    eng::GameObject* left = spawn(Bullet, {h.x, y, 0}, eng::Orient::identity());
    eng::GameObject* right = spawn(Bullet2, {h.x + scaleX(box()) + 370, y, 0}, eng::Orient::identity());
    // The second `spawn` left the right column in Cp, so the left one is put back. With two lanes
    // filled per tick, both refs end up on the later pair.
    Cp = refOf(left);
    Cp2 = refOf(right);
    if (Moving* m = mover(right)) {
        m->dir = -1;
        m->speed = 120;
    }
    flip(right, true);
    if (Moving* m = mover(left)) {
        m->speed = 120;
        if (k > 0) m->ZRot = 0;
    }
}

// ---- turn 12 -----------------------------------------------------------------------------------

void Attack16::Start() { invokeRepeating("CaplyiSpawn", 2, 1.7, [this] { CaplyiSpawn(); }); }

void Attack16::StartAttack() {
    prepare();
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void Attack16::CaplyiSpawn() {
    if (!Atk) return;
    eng::Vec3 h = H();
    // Both speeds replace the template's 100: the upper column from the left moves twice as fast
    // as the lower one from the right.
    if (Moving* m = mover(spawn(Bullet, {h.x, h.y + 45, 0}))) m->speed = 80;
    if (Moving* m = mover(spawn(Bullet2, {h.x + scaleX(box()) + 325, h.y - 45, 0}))) m->speed = 40;
}

// ---- turn 13 -----------------------------------------------------------------------------------

void Attack4::StartAttack() {
    static constexpr eng::Vec2 kPlates[6] = {{120, -75}, {120, 75}, {-120, 75}, {-120, -75}, {0, 100}, {0, -100}};
    prepare();
    invoke("HlebSpawn", 1, [this] { HlebSpawn(); });
    eng::Vec3 c = C();
    // The plates go to the four corners around the centre and to the points 100 above and below
    // it.
    for (eng::Vec2 d : kPlates) copyOf(Tarelochka, {c.x + d.x, c.y + d.y, 0}, eng::Orient::identity());
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void Attack4::HlebSpawn() {
    if (!Atk) return;
    eng::Vec3 c = C();
    // It appears 50 below the centre and, with the default velocity of BreadBounce, sets off up
    // and to the right.
    if (eng::GameObject* b = spawn(Hleb, {c.x, c.y - 50, 0}, eng::Orient::identity())) b->tag = "Low";
}

void Attack4::EndAttack() {
    eng::World& w = eng::world();
    // The bread has no time limit and would go on bouncing after the turn. It is found by its
    // template's name plus "(Clone)", so renaming the template in `bouncingBread` means changing
    // this too.
    if (eng::GameObject* b = w.find("Hleb(Clone)")) w.destroy(*b);
    Atk = false;
    handBack();
    setEnabled(false);
}

// ---- turn 14 -----------------------------------------------------------------------------------

void Attack13::StartAttack() {
    prepare();
    // Must go through `spawn`: Srat reads the toaster's position from Cp.
    spawn(Sru, C(), eng::Orient::identity());
    invokeRepeating("Srat", 1, 0.2, [this] { Srat(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void Attack13::Srat() {
    if (!Atk) return;
    // Each tick turns the three arms by 20 degrees. From a Zpos of 0 the first breads leave at 20,
    // 140 and 260 degrees, the next at 40, 160 and 280.
    Zpos += 20;
    eng::GameObject* figure = Cp.get();
    if (!figure) return;
    eng::Vec3 at = figure->transform.position();
    for (int k = 0; k < 3; ++k) {
        // `copyOf` keeps the toaster in Cp; with `spawn` the next tick would start from a flying
        // bread.
        eng::GameObject* b = copyOf(Hleb, at, transform().rotation());
        if (!b) return;
        b->transform.rotateZ(float(120 * k + Zpos));
        if (Moving* m = mover(b)) m->IsLine = true;
    }
}

// ---- turn 15 -----------------------------------------------------------------------------------

void Attack14::StartAttack() {
    prepare();
    eng::Vec3 h = H();
    // Speed 0 keeps the blaster where it is put, and no step of this turn fires it.
    if (Moving* m = mover(copyOf(Blaster, {h.x - 100, h.y - 30, 0}, transform().rotation()))) m->speed = 0;
    Atk = true;
    invoke("Obmanka", 2, [this] { Obmanka(); });
    invoke("EndAttack", envelope().seconds, [this] { EndAttack(); });
}

void Attack14::Obmanka() {
    if (!Atk) return;
    eng::Vec3 c = C();
    // EndAttack does not remove this figure or the blaster; their templates' ExitAfter does.
    copyOf(Vur, {c.x, c.y + 100, 0}, transform().rotation());
}

void Attack14::EndAttack() {
    // Drops the timers still pending, so none of them acts after the turn is handed back.
    cancelInvoke();
    Atk = false;
    if (StoryHost* h = host()) h->setWasAttacked(false);
    handBack();
    setEnabled(false);
    if (auto* a = gameObject().get<eng::AudioSource>()) a->stop();
}

// ---- turn 16 -----------------------------------------------------------------------------------

std::string boss1SpecialLine(int part, int rus, int culM) {
    // The English admission and the English "forever" have one line for both modes.
    return line(kTable, "special_" + std::to_string(part), Variant{rus == 1, culM == 1});
}

void Attack17::StartAttack() {
    Can = ctx_.host;
    if (eng::AudioSource* music = battleMusic()) music->stop();
    if (StoryHost* h = host(); h && !h->bossSkins().empty())
        if (eng::GameObject* v = h->bossFigure()) {
            // The figure may be drawn by a SpriteRenderer or by a UI Image, so whichever it has
            // gets the first skin.
            if (auto* r = v->get<eng::SpriteRenderer>()) r->sprite = h->bossSkins()[0];
            if (auto* img = v->get<eng::Image>()) img->sprite = h->bossSkins()[0];
        }
    prepare();
    invoke("DialogP1", 2, [this] { DialogP1(); });
    invoke("DialogP2", 5, [this] { DialogP2(); });
    invoke("DialogP3", 7, [this] { DialogP3(); });
}

namespace {
// Speaks line `part` of the special attack; Russian lines after the first
// also reset the text state first.
void speakSpecial(StoryHost* h, int part) {
    if (!h) return;
    const int rus = keys::rus();
    if (part == 1 || rus == 1) h->DSkip3();
    h->SpecQwote(boss1SpecialLine(part, rus, keys::cultured()));
}
}  // namespace

void Attack17::DialogP1() { speakSpecial(host(), 1); }

void Attack17::DialogP2() { speakSpecial(host(), 2); }

void Attack17::DialogP3() {
    speakSpecial(host(), 3);
    // Reported as complete along with the third line, 7 seconds into the turn; the empty callback
    // ignores the result.
    services().ReportProgress(achievement_secret_end, 100.0, [](bool) {});
}

void Attt17::StartAttack() {
    // The cast gives null for an empty Can as well as for an object that is no StoryHost, and then
    // nothing happens.
    if (auto* h = dynamic_cast<StoryHost*>(Can.get())) h->End1();
}

}  // namespace game

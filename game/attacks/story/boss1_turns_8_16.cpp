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

float scaleX(const eng::GameObject* box) { return box ? box->transform.localScale.x : 0; }

}  // namespace

// ---- turn 8 ------------------------------------------------------------------------------------

void Attack10::StartAttack() {
    prepare({40, 70});
    invoke("BlasterSpawn", 0.5, [this] { BlasterSpawn(); });
    invoke("EndAttack", 20, [this] { EndAttack(); });
}

void Attack10::BlasterSpawn() {
    if (!Atk) return;
    invoke("EndMoving", 1, [this] { EndMoving(); });
    sound(10);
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
    LuchGO = refOf(blaster::fire(Luch, Cp.get(), transform().rotation()));
}

void Attack10::End() {
    invoke("BlasterSpawn", 0.5, [this] { BlasterSpawn(); });
    blaster::clear(LuchGO, Cp);
}

// ---- turn 9 ------------------------------------------------------------------------------------

void Attack8::Start() {
    if (StoryHost* h = host()) {
        Cyan = h->cyanColour();
        Orange = h->orangeColour();
    }
    invokeRepeating("CaplyiSpawn", 2, 1.75, [this] { CaplyiSpawn(); });
}

void Attack8::StartAttack() {
    prepare({10, 90});
    if (eng::GameObject* h = heart())
        if (auto* hc = h->get<HeartController>()) hc->speed = 0;
    invoke("EndAttack", 20, [this] { EndAttack(); });
}

void Attack8::CaplyiSpawn() {
    if (!Atk) return;
    bool orange = eng::world().random().range(0, 1) == 1;
    eng::Vec3 h = H();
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
    if (m) m->setEnabled(true);
}

// ---- turn 10 -----------------------------------------------------------------------------------

void Attack11::StartAttack() {
    prepare({40, 100});
    invokeRepeating("CaplyiSpawn", 3, 1.5, [this] { CaplyiSpawn(); });
    invoke("EndAttack", 20, [this] { EndAttack(); });
}

void Attack11::CaplyiSpawn() {
    if (!Atk) return;
    eng::Random& rng = eng::world().random();
    eng::Vec3 h = H();
    spawn(Caply, {h.x - 50, h.y + kLanes[rng.range(0, 2)], 0});
    eng::GameObject* back = spawn(Caply, {h.x + 400, h.y + kLanes[rng.range(0, 2)], 0});
    if (Moving* m = mover(back)) m->dir = -1;
    flip(back, true, true);
}

// ---- turn 11 -----------------------------------------------------------------------------------

void Attack7::Start() { invokeRepeating("CaplyiSpawn", 2, 1.75, [this] { CaplyiSpawn(); }); }

void Attack7::StartAttack() {
    prepare({35, 100});
    invoke("EndAttack", 20, [this] { EndAttack(); });
}

void Attack7::CaplyiSpawn() {
    if (!Atk) return;
    int open = eng::world().random().range(0, 2);
    for (int k = 0; k < 3; ++k)
        if (k != open) fillLane(k);
}

void Attack7::fillLane(int k) {
    eng::Vec3 h = H();
    float y = h.y + kLanes[k];
    eng::GameObject* left = spawn(Bullet, {h.x, y, 0}, eng::Orient::identity());
    eng::GameObject* right = spawn(Bullet2, {h.x + scaleX(box()) + 370, y, 0}, eng::Orient::identity());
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
    prepare({30, 90});
    invoke("EndAttack", 20, [this] { EndAttack(); });
}

void Attack16::CaplyiSpawn() {
    if (!Atk) return;
    eng::Vec3 h = H();
    if (Moving* m = mover(spawn(Bullet, {h.x, h.y + 45, 0}))) m->speed = 80;
    if (Moving* m = mover(spawn(Bullet2, {h.x + scaleX(box()) + 325, h.y - 45, 0}))) m->speed = 40;
}

// ---- turn 13 -----------------------------------------------------------------------------------

void Attack4::StartAttack() {
    static constexpr eng::Vec2 kPlates[6] = {{120, -75}, {120, 75}, {-120, 75}, {-120, -75}, {0, 100}, {0, -100}};
    prepare({30, 100});
    invoke("HlebSpawn", 1, [this] { HlebSpawn(); });
    eng::Vec3 c = C();
    for (eng::Vec2 d : kPlates) copyOf(Tarelochka, {c.x + d.x, c.y + d.y, 0}, eng::Orient::identity());
    invoke("EndAttack", 20, [this] { EndAttack(); });
}

void Attack4::HlebSpawn() {
    if (!Atk) return;
    eng::Vec3 c = C();
    if (eng::GameObject* b = spawn(Hleb, {c.x, c.y - 50, 0}, eng::Orient::identity())) b->tag = "Low";
}

void Attack4::EndAttack() {
    eng::World& w = eng::world();
    if (eng::GameObject* b = w.find("Hleb(Clone)")) w.destroy(*b);
    Atk = false;
    handBack();
    setEnabled(false);
}

// ---- turn 14 -----------------------------------------------------------------------------------

void Attack13::StartAttack() {
    prepare({30, 90}, {60, -60});
    spawn(Sru, C(), eng::Orient::identity());
    invokeRepeating("Srat", 1, 0.2, [this] { Srat(); });
    invoke("EndAttack", 20, [this] { EndAttack(); });
}

void Attack13::Srat() {
    if (!Atk) return;
    Zpos += 20;
    eng::GameObject* figure = Cp.get();
    if (!figure) return;
    eng::Vec3 at = figure->transform.position();
    for (int k = 0; k < 3; ++k) {
        eng::GameObject* b = copyOf(Hleb, at, transform().rotation());
        if (!b) return;
        b->transform.rotateZ(float(120 * k + Zpos));
        if (Moving* m = mover(b)) m->IsLine = true;
    }
}

// ---- turn 15 -----------------------------------------------------------------------------------

void Attack14::StartAttack() {
    prepare({10, 100});
    eng::Vec3 h = H();
    if (Moving* m = mover(copyOf(Blaster, {h.x - 100, h.y - 30, 0}, transform().rotation()))) m->speed = 0;
    Atk = true;
    invoke("Obmanka", 2, [this] { Obmanka(); });
    invoke("EndAttack", 3.05, [this] { EndAttack(); });
}

void Attack14::Obmanka() {
    if (!Atk) return;
    eng::Vec3 c = C();
    copyOf(Vur, {c.x, c.y + 100, 0}, transform().rotation());
}

void Attack14::EndAttack() {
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
            if (auto* r = v->get<eng::SpriteRenderer>()) r->sprite = h->bossSkins()[0];
            if (auto* img = v->get<eng::Image>()) img->sprite = h->bossSkins()[0];
        }
    prepare({30, 90});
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
    services().ReportProgress(achievement_secret_end, 100.0, [](bool) {});
}

void Attt17::StartAttack() {
    if (auto* h = dynamic_cast<StoryHost*>(Can.get())) h->End1();
}

// ---- the scene's attack host ---------------------------------------------------------------------

void addBoss1AttacksTurns8to16(eng::World& w, eng::GameObject& host, const Boss1Setup& s, TurnTable& turns) {
    namespace t8 = boss1_8_16;
    auto wire = [&](BossOneAttack& a) {
        a.attach(s.canvas, s.bigPlane, s.heart);
        turns.push_back(a.ref<Attack>());
    };
    // The end of turn 8 may cancel the step that clears the blaster and its
    // beam; they still go once their cycle is over, so no beam stays lit in
    // the menu.
    eng::GameObject& blaster = t8::leaving(templates::blaster(w), 2);
    blaster.add<LaneInBox>();
    eng::ObjRef blasterTmpl = blaster.ref();
    eng::ObjRef beamTmpl = t8::leaving(templates::beam(w), 0.5f).ref();

    auto& a10 = host.add<Attack10>();
    wire(a10);
    a10.Blaster = blasterTmpl;
    a10.Luch = beamTmpl;
    a10.Sd = s.sd;

    auto& a8 = host.add<Attack8>();
    wire(a8);
    a8.Bullet = t8::fallingSlab(w).ref();
    a8.Bullet2 = a8.Bullet;
    a8.Cyan = s.cyan;
    a8.Orange = s.orange;

    auto& a11 = host.add<Attack11>();
    wire(a11);
    a11.Caply = t8::laneHeron(w).ref();

    auto& a7 = host.add<Attack7>();
    wire(a7);
    a7.Bullet = t8::shotWall(w, false, false).ref();
    a7.Bullet2 = t8::shotWall(w, true, false).ref();

    auto& a16 = host.add<Attack16>();
    wire(a16);
    a16.Bullet = t8::shotWall(w, false, true).ref();
    a16.Bullet2 = t8::shotWall(w, true, true).ref();

    auto& a4 = host.add<Attack4>();
    wire(a4);
    a4.Hleb = t8::bouncingBread(w).ref();
    // The figures of turns 13 to 15 leave when their turn ends.
    a4.Tarelochka = t8::restingPlate(w, 20).ref();

    auto& a13 = host.add<Attack13>();
    wire(a13);
    a13.Hleb = templates::bread(w).ref();
    a13.Sru = t8::toaster(w, 20).ref();

    auto& a14 = host.add<Attack14>();
    wire(a14);
    a14.Blaster = t8::parkedBlaster(w, 3.05f).ref();
    a14.Vur = t8::bossFigure(w, 1.05f).ref();

    auto& a17 = host.add<Attack17>();
    wire(a17);
    a17.Can = s.canvas;

    host.add<Attt17>().Can = s.canvas;
    // Turn 15 stops the host's own sound; the host may come without one.
    if (!host.get<eng::AudioSource>()) host.add<eng::AudioSource>();
}

}  // namespace game

#include "game/attacks/story/boss1_turns_0_7.h"

#include <functional>

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/common/notes.h"
#include "game/attacks/common/templates.h"
#include "game/attacks/story/boss1_attacks.h"
#include "game/attacks/story/boss1_templates_0_7.h"
#include "game/content.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"
#include "game/heart/heart_controller.h"
#include "game/text.h"

namespace game {

namespace {
// The raw quaternion (0, 0, z, 0): a half turn about z, none when z is 0.
eng::Orient rawZ(int z) { return eng::Orient::fromQuaternion(0, 0, float(z), 0); }

int coin() { return eng::world().random().range(0, 1); }

void endAfter(BossOneAttack& a, double seconds) {
    a.invoke("EndAttack", seconds, [&a] { a.EndAttack(); });
}

// A heron from side 0 (the left, as the template flies) or side 1 (the right,
// reversed and mirrored).
eng::GameObject* fromSide(int side, const std::function<eng::GameObject*(eng::Vec3)>& copyAt,
                          eng::Vec3 left, eng::Vec3 right) {
    if (side == 0) return copyAt(left);
    eng::GameObject* c = copyAt(right);
    if (Moving* m = mover(c)) m->dir = -1;
    flip(c);
    return c;
}

}  // namespace

// ---- Attack3 ------------------------------------------------------------------

void Attack3::StartAttack() {
    prepare({30, 100}, {0, -50});
    spawn(Srat, C(), eng::Orient::identity());
    if (eng::AudioSource* music = battleMusic()) music->play();
    invokeRepeating("HlebCount2", 0.3, 0.07, [this] { HlebCount2(); });
    endAfter(*this, 22);
}

void Attack3::HlebCount2() {
    if (!Atk) return;
    MyZ += 8;
    // The bread's mover adds MyZ on its first frame, so each sets off 8 degrees on.
    spawn(Hleb, C(), rawZ(MyZ));
}

// ---- Attack0 ------------------------------------------------------------------

void Attack0::Start() {
    invokeRepeating("CaplyiSpawn", 2, 1.2, [this] { CaplyiSpawn(); });
}

void Attack0::StartAttack() {
    prepare({30, 90});
    endAfter(*this, 20);
}

void Attack0::CaplyiSpawn() {
    if (!Atk) return;
    eng::Vec3 h = H(), p = P();
    fromSide(coin(), [this](eng::Vec3 at) { return spawn(Caply, at); }, {h.x, p.y, 0}, {h.x + 350, p.y, 0});
}

// ---- Attack2 ------------------------------------------------------------------

void Attack2::Start() {
    if (StoryHost* h = host()) {
        Cyan = h->cyanColour();
        Orange = h->orangeColour();
    }
}

void Attack2::StartAttack() {
    prepare({18, 60});
    if (eng::GameObject* h = heart())
        if (auto* hc = h->get<HeartController>()) hc->speed = 0;
    invoke("SpawnsAttackP1", 1, [this] { SpawnsAttackP1(); });
    endAfter(*this, 21);
}

void Attack2::SpawnsAttackP1() {
    if (eng::GameObject* old = Vur0.get()) eng::world().destroy(*old);
    i = coin();
    i2 = coin();
    eng::Vec3 h = H();
    eng::GameObject* w = spawn(Vurdal1, i2 == 1 ? h + eng::Vec3{225, 0, 0} : h + eng::Vec3{-25, 0, 0});
    if (i2 == 1) flip(w);
    Vur0 = w ? w->ref() : eng::ObjRef();
    paint(w, i == 1 ? Orange : Cyan);
    if (Atk) invoke("SpawnsAttackP2", 0.75, [this] { SpawnsAttackP2(); });
}

void Attack2::SpawnsAttackP2() {
    if (eng::GameObject* old = Vur0.get()) eng::world().destroy(*old);
    eng::GameObject* s = spawn(Vurdal2, H() + eng::Vec3{100, 0, 0});
    Vur0 = s ? s->ref() : eng::ObjRef();
    if (i2 == 1) flip(s);
    if (s) boss1::tinted(*s, i == 1 ? Orange : Cyan, i == 1 ? "OrangeAttack" : "BlueAttack");
    sound(12);
    if (Atk) invoke("SpawnsAttackP1", 1, [this] { SpawnsAttackP1(); });
}

void Attack2::EndAttack() {
    Atk = false;
    if (eng::GameObject* f = Vur0.get()) eng::world().destroy(*f);
    BossOneAttack::EndAttack();
}

// ---- Attack9 ------------------------------------------------------------------

void Attack9::Start() {
    invokeRepeating("CaplyiSpawn", 1, 1.4, [this] { CaplyiSpawn(); });
}

void Attack9::StartAttack() {
    prepare({20, 60});
    endAfter(*this, 20);
}

namespace {
// The heron from the right starts as far right of the box as the other starts
// left of it (the host is 175 left of the centre): it crosses above the box
// from its side instead of appearing over the middle.
constexpr float kRightEntry = 350;
}  // namespace

void Attack9::CaplyiSpawn() {
    if (!Atk) return;
    eng::Vec3 h = H();
    eng::GameObject* c = fromSide(coin(), [this](eng::Vec3 at) { return spawn(Caply, at); },
                                  {h.x, h.y + 100, 0}, {h.x + kRightEntry, h.y + 100, 0});
    if (!c) return;
    c->add<Bird>().Hleb = Hleb;
    if (auto* a = c->get<eng::AudioSource>()) a->loop = true;
}

void Attack9::Update() {
    eng::GameObject* heron = Cp.get();
    if (!Atk || !heron) return;
    eng::Vec3 at = heron->transform.position();
    if (P().x != at.x) return;
    // The extra bread must not take the heron's place as the copy watched here.
    if (Moving* m = mover(copyOf(Hleb, at, eng::Orient::identity()))) m->VerhNiz = true;
}

// ---- Attack5 ------------------------------------------------------------------

// The one attack of these that plays the host's sound player, not its own.
void Attack5::Start() { Sd = ctx_.sound; }

void Attack5::StartAttack() {
    prepare({25, 110}, {0, -50});
    eng::GameObject* s = spawn(Srat, C() + eng::Vec3{0, 70, 0}, eng::Orient::identity());
    Sr = s ? s->ref() : eng::ObjRef();
    invokeRepeating("HlebCount2", 2, 1.6, [this] { HlebCount2(); });
    endAfter(*this, 20);
}

void Attack5::HlebCount2() {
    if (!Atk) return;
    sound(33);
    eng::GameObject* sack = Sr.get();
    if (!sack) return;
    eng::Vec3 at = sack->transform.position();
    eng::Random& rng = eng::world().random();
    for (int k = 0; k < 9; ++k) {
        eng::GameObject* b = spawn(Hleb, at, rawZ(MyZ));
        if (!b) return;
        b->transform.rotateZ(float(40 * k + rng.range(1, 39)));
        if (Moving* m = mover(b)) m->speed = 155;
        b->transform.rotateZ(90);
    }
}

// ---- Attack6 ------------------------------------------------------------------

std::string Attack6::songLine(int n) {
    if (n < 0) return {};
    return line("boss1_attacks_0_7", "song", size_t(n), Variant{keys::rus()});
}

void Attack6::sing(int n) {
    if (StoryHost* h = host()) h->SpecQwote(songLine(n));
}

void Attack6::StartAttack() {
    prepare({15, 110}, {0, -50});
    if (eng::AudioSource* music = battleMusic()) music->pause();
    sound(8);
    invokeRepeating("HlebCount2", 2, 0.2, [this] { HlebCount2(); });
    invoke("TextP1", 12, [this] { TextP1(); });
    invoke("TextP2", 26, [this] { TextP2(); });
    invoke("TextP3", 39, [this] { TextP3(); });
    endAfter(*this, 47);
    sing(0);
}

void Attack6::nextLine(int n) {
    // The previous line may still be on screen: type the new one from its start.
    if (StoryHost* h = host()) h->DSkip3();
    sing(n);
}

void Attack6::TextP1() { nextLine(1); }
void Attack6::TextP2() { nextLine(2); }
void Attack6::TextP3() { nextLine(3); }

void Attack6::HlebCount2() {
    if (!Atk) return;
    swayNoteAngle(i, Left);
    if (eng::GameObject* n = spawn(Hleb, C() + eng::Vec3{0, 155, 0}, rawZ(MyZ))) dressAsNote(*n, i, Nt);
}

void Attack6::EndAttack() {
    // The music the song paused comes back before the menu does; the common end
    // then resets the text state (which clears FromAtack) and hands back.
    if (eng::AudioSource* music = battleMusic()) {
        if (music->isPaused()) music->unpause();
        else music->play();
    }
    BossOneAttack::EndAttack();
}

// ---- Attack12 -----------------------------------------------------------------

void Attack12::StartAttack() {
    prepare({20, 60});
    eng::Vec3 c = C(), h = H();
    // Only the herons become Cp.
    for (float dx : {0.0f, -80.0f, 80.0f}) copyOf(Tarelka, {c.x + dx, h.y - 100, 0}, transform().rotation());
    float period = eng::world().random().range(0.5f, 0.6f);
    invokeRepeating("CaplyiSpawn", 2, period, [this] { CaplyiSpawn(); });
    endAfter(*this, 20);
}

void Attack12::CaplyiSpawn() {
    if (!Atk) return;
    eng::Vec3 c = C();
    int n = eng::world().random().range(-75, 74);
    eng::GameObject* heron = spawn(Caply, {c.x + float(n), c.y + 130, 0});
    if (!heron) return;
    if (Moving* m = mover(heron)) m->dir = 2;
    flip(heron);
    LookAt2D(P(), *heron);
}

// ---- Attack1 ------------------------------------------------------------------

void Attack1::Start() {
    invokeRepeating("CaplyiSpawn", 2, 1.75, [this] { CaplyiSpawn(); });
}

void Attack1::StartAttack() {
    prepare({30, 90});
    endAfter(*this, 20);
}

void Attack1::CaplyiSpawn() {
    if (!Atk) return;
    eng::Vec3 h = H();
    eng::GameObject* b = box();
    float s = b ? b->transform.localScale.x : 0;
    spawn(Bullet, {h.x, h.y + 45, 0});
    spawn(Bullet2, {h.x + s + 325, h.y - 45, 0});
}

// ---- the scene's attack host ------------------------------------------------------

void addBoss1AttacksTurns0to7(eng::World& w, eng::GameObject& host, const Boss1Setup& s, TurnTable& turns) {
    namespace T = templates;
    eng::ObjRef sack = boss1::breadSack(w).ref();
    eng::ObjRef heron = T::heron(w).ref();

    auto common = [&](BossOneAttack& a) {
        a.attach(s.canvas, s.bigPlane, s.heart);
        turns.push_back(a.ref<Attack>());
    };

    auto& a3 = host.add<Attack3>();
    common(a3);
    a3.Sd = s.sd;
    eng::GameObject& spiral = T::bread(w);
    mover(&spiral)->speed = 80;
    a3.Hleb = spiral.ref();
    a3.Srat = sack;

    auto& a0 = host.add<Attack0>();
    common(a0);
    a0.Caply = heron;

    auto& a2 = host.add<Attack2>();
    common(a2);
    a2.Sd = s.sd;
    a2.Cyan = s.cyan;
    a2.Orange = s.orange;
    a2.Vurdal1 = boss1::warningFigure(w).ref();
    a2.Vurdal2 = boss1::strikingFigure(w).ref();

    auto& a9 = host.add<Attack9>();
    common(a9);
    // These herons and their bread fly above the box: the top wall must not take them.
    eng::GameObject& high = T::heron(w);
    mover(&high)->IsLine = true;
    a9.Caply = high.ref();
    eng::GameObject& dropped = T::bread(w);
    mover(&dropped)->IsLine = true;
    mover(&dropped)->speed = 150;
    a9.Hleb = dropped.ref();
    a9.VurdalB1 = boss1::tinted(boss1::warningFigure(w), s.cyan, "BlueAttack").ref();
    a9.VurdalO1 = boss1::tinted(boss1::warningFigure(w), s.orange, "OrangeAttack").ref();
    a9.VurdalB2 = boss1::tinted(boss1::strikingFigure(w), s.cyan, "BlueAttack").ref();
    a9.VurdalO2 = boss1::tinted(boss1::strikingFigure(w), s.orange, "OrangeAttack").ref();

    auto& a5 = host.add<Attack5>();
    common(a5);
    a5.Hleb = T::bread(w).ref();
    a5.Srat = sack;

    auto& a6 = host.add<Attack6>();
    common(a6);
    a6.Sd = s.sd;
    a6.Hleb = T::bread(w).ref();
    a6.Nt = sprite("note_sung");

    auto& a12 = host.add<Attack12>();
    common(a12);
    // Drawn facing left, so the flip the attack gives it turns it to face its dive.
    eng::GameObject& diver = T::heron(w);
    diver.get<eng::SpriteRenderer>()->sprite = sprite("heron_dive");
    a12.Caply = diver.ref();
    eng::GameObject& plate = T::plate(w);
    plate.transform.localScale = {130, 130, 1};
    Moving* rise = mover(&plate);
    rise->VerhNiz = true;  // a negative speed along -y: up through the box
    rise->dir = 2;
    rise->speed = -15;
    a12.Tarelka = plate.ref();

    auto& a1 = host.add<Attack1>();
    common(a1);
    // A pair that crosses the box from opposite corners and leaves by the far wall.
    eng::GameObject& first = T::straightShot(w);
    first.setName("Bullet");
    a1.Bullet = first.ref();
    eng::GameObject& second = T::straightShot(w);
    second.setName("Bullet2");
    second.get<Moving>()->dir = -1;
    paint(&second, eng::Color::rgb(255, 230, 120));
    a1.Bullet2 = second.ref();
}

}  // namespace game

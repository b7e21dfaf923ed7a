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
    prepare();
    spawn(Srat, C(), eng::Orient::identity());
    if (eng::AudioSource* music = battleMusic()) music->play();
    invokeRepeating("HlebCount2", 0.3, 0.07, [this] { HlebCount2(); });
    endAfter(*this, envelope().seconds);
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
    prepare();
    endAfter(*this, envelope().seconds);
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
    prepare();
    if (eng::GameObject* h = heart())
        if (auto* hc = h->get<HeartController>()) hc->speed = 0;
    invoke("SpawnsAttackP1", 1, [this] { SpawnsAttackP1(); });
    endAfter(*this, envelope().seconds);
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
    prepare();
    endAfter(*this, envelope().seconds);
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
    prepare();
    eng::GameObject* s = spawn(Srat, C() + eng::Vec3{0, 70, 0}, eng::Orient::identity());
    Sr = s ? s->ref() : eng::ObjRef();
    invokeRepeating("HlebCount2", 2, 1.6, [this] { HlebCount2(); });
    endAfter(*this, envelope().seconds);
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
    prepare();
    if (eng::AudioSource* music = battleMusic()) music->pause();
    sound(8);
    invokeRepeating("HlebCount2", 2, 0.2, [this] { HlebCount2(); });
    invoke("TextP1", 12, [this] { TextP1(); });
    invoke("TextP2", 26, [this] { TextP2(); });
    invoke("TextP3", 39, [this] { TextP3(); });
    endAfter(*this, envelope().seconds);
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
    prepare();
    eng::Vec3 c = C(), h = H();
    // Only the herons become Cp.
    for (float dx : {0.0f, -80.0f, 80.0f}) copyOf(Tarelka, {c.x + dx, h.y - 100, 0}, transform().rotation());
    float period = eng::world().random().range(0.5f, 0.6f);
    invokeRepeating("CaplyiSpawn", 2, period, [this] { CaplyiSpawn(); });
    endAfter(*this, envelope().seconds);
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
    prepare();
    endAfter(*this, envelope().seconds);
}

void Attack1::CaplyiSpawn() {
    if (!Atk) return;
    eng::Vec3 h = H();
    eng::GameObject* b = box();
    float s = b ? b->transform.localScale.x : 0;
    spawn(Bullet, {h.x, h.y + 45, 0});
    spawn(Bullet2, {h.x + s + 325, h.y - 45, 0});
}

}  // namespace game

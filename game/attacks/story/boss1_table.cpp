#include "game/attacks/story/boss1_table.h"

#include "engine/audio.h"
#include "engine/render.h"
#include "game/attacks/common/helpers.h"
#include "game/attacks/common/templates.h"
#include "game/attacks/story/boss1_templates_0_7.h"
#include "game/attacks/story/boss1_templates_8_16.h"
#include "game/attacks/story/boss1_turns_0_7.h"
#include "game/attacks/story/boss1_turns_8_16.h"
#include "game/content.h"

namespace game {

Boss1Kit::Boss1Kit(eng::World& w, eng::GameObject& host, const Boss1Setup& s)
    : w(w), host(host), s(s), sack(boss1::breadSack(w).ref()), heron(templates::heron(w).ref()) {}

// The end of turn 8 may cancel the step that clears the blaster and its beam;
// they still go once their cycle is over, so no beam stays lit in the menu.
void Boss1Kit::makeLane() {
    if (blaster_.get()) return;
    eng::GameObject& blaster = boss1_8_16::leaving(templates::blaster(w), 2);
    blaster.add<LaneInBox>();
    blaster_ = blaster.ref();
    beam_ = boss1_8_16::leaving(templates::beam(w), 0.5f).ref();
}

eng::ObjRef Boss1Kit::laneBlaster() {
    makeLane();
    return blaster_;
}

eng::ObjRef Boss1Kit::laneBeam() {
    makeLane();
    return beam_;
}

namespace {

namespace T = templates;
namespace t8 = boss1_8_16;

Attack& addAttack3(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack3>();
    a.Sd = k.s.sd;
    eng::GameObject& spiral = T::bread(k.w);
    mover(&spiral)->speed = 80;
    a.Hleb = spiral.ref();
    a.Srat = k.sack;
    return a;
}

Attack& addAttack0(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack0>();
    a.Caply = k.heron;
    return a;
}

Attack& addAttack2(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack2>();
    a.Sd = k.s.sd;
    a.Cyan = k.s.cyan;
    a.Orange = k.s.orange;
    a.Vurdal1 = boss1::warningFigure(k.w).ref();
    a.Vurdal2 = boss1::strikingFigure(k.w).ref();
    return a;
}

Attack& addAttack9(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack9>();
    // These herons and their bread fly above the box: the top wall must not take them.
    eng::GameObject& high = T::heron(k.w);
    mover(&high)->IsLine = true;
    a.Caply = high.ref();
    eng::GameObject& dropped = T::bread(k.w);
    mover(&dropped)->IsLine = true;
    mover(&dropped)->speed = 150;
    a.Hleb = dropped.ref();
    a.VurdalB1 = boss1::tinted(boss1::warningFigure(k.w), k.s.cyan, "BlueAttack").ref();
    a.VurdalO1 = boss1::tinted(boss1::warningFigure(k.w), k.s.orange, "OrangeAttack").ref();
    a.VurdalB2 = boss1::tinted(boss1::strikingFigure(k.w), k.s.cyan, "BlueAttack").ref();
    a.VurdalO2 = boss1::tinted(boss1::strikingFigure(k.w), k.s.orange, "OrangeAttack").ref();
    return a;
}

Attack& addAttack5(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack5>();
    a.Hleb = T::bread(k.w).ref();
    a.Srat = k.sack;
    return a;
}

Attack& addAttack6(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack6>();
    a.Sd = k.s.sd;
    a.Hleb = T::bread(k.w).ref();
    a.Nt = sprite("note_sung");
    return a;
}

Attack& addAttack12(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack12>();
    // Drawn facing left, so the flip the attack gives it turns it to face its dive.
    eng::GameObject& diver = T::heron(k.w);
    diver.get<eng::SpriteRenderer>()->sprite = sprite("heron_dive");
    a.Caply = diver.ref();
    eng::GameObject& plate = T::plate(k.w);
    plate.transform.localScale = {130, 130, 1};
    Moving* rise = mover(&plate);
    rise->VerhNiz = true;  // a negative speed along -y: up through the box
    rise->dir = 2;
    rise->speed = -15;
    a.Tarelka = plate.ref();
    return a;
}

Attack& addAttack1(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack1>();
    // A pair that crosses the box from opposite corners and leaves by the far wall.
    eng::GameObject& first = T::straightShot(k.w);
    first.setName("Bullet");
    a.Bullet = first.ref();
    eng::GameObject& second = T::straightShot(k.w);
    second.setName("Bullet2");
    second.get<Moving>()->dir = -1;
    paint(&second, eng::Color::rgb(255, 230, 120));
    a.Bullet2 = second.ref();
    return a;
}

Attack& addAttack10(Boss1Kit& k, const Boss1Row&) {
    // Made before the attack, as its first user.
    k.laneBlaster();
    auto& a = k.host.add<Attack10>();
    a.Blaster = k.laneBlaster();
    a.Luch = k.laneBeam();
    a.Sd = k.s.sd;
    return a;
}

Attack& addAttack8(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack8>();
    a.Bullet = t8::fallingSlab(k.w).ref();
    a.Bullet2 = a.Bullet;
    a.Cyan = k.s.cyan;
    a.Orange = k.s.orange;
    return a;
}

Attack& addAttack11(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack11>();
    a.Caply = t8::laneHeron(k.w).ref();
    return a;
}

Attack& addAttack7(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack7>();
    a.Bullet = t8::shotWall(k.w, false, false).ref();
    a.Bullet2 = t8::shotWall(k.w, true, false).ref();
    return a;
}

Attack& addAttack16(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack16>();
    a.Bullet = t8::shotWall(k.w, false, true).ref();
    a.Bullet2 = t8::shotWall(k.w, true, true).ref();
    return a;
}

Attack& addAttack4(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack4>();
    a.Hleb = t8::bouncingBread(k.w).ref();
    // The figures of turns 13 to 15 leave when their turn ends.
    a.Tarelochka = t8::restingPlate(k.w, 20).ref();
    return a;
}

Attack& addAttack13(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack13>();
    a.Hleb = templates::bread(k.w).ref();
    a.Sru = t8::toaster(k.w, 20).ref();
    return a;
}

Attack& addAttack14(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack14>();
    a.Blaster = t8::parkedBlaster(k.w, 3.05f).ref();
    a.Vur = t8::bossFigure(k.w, 1.05f).ref();
    return a;
}

Attack& addAttack17(Boss1Kit& k, const Boss1Row&) {
    auto& a = k.host.add<Attack17>();
    a.Can = k.s.canvas;

    k.host.add<Attt17>().Can = k.s.canvas;
    // Turn 15 stops the host's own sound; the host may come without one.
    if (!k.host.get<eng::AudioSource>()) k.host.add<eng::AudioSource>();
    return a;
}

// Turn, builder, {box, heart offset from the box centre, placed (every turn
// centres the heart at its offset), seconds (0: the battle's end ends it)},
// title.
constexpr Boss1Row kRows[] = {
    {0, addAttack3, {{30, 100}, {0, -50}, true, 22}, "boss1_0"},  // Attack3
    {1, addAttack0, {{30, 90}, {}, true, 20}, "boss1_1"},  // Attack0
    {2, addAttack2, {{18, 60}, {}, true, 21}, "boss1_2"},  // Attack2
    {3, addAttack9, {{20, 60}, {}, true, 20}, "boss1_3"},  // Attack9
    {4, addAttack5, {{25, 110}, {0, -50}, true, 20}, "boss1_4"},  // Attack5
    {5, addAttack6, {{15, 110}, {0, -50}, true, 47}, "boss1_5"},  // Attack6
    {6, addAttack12, {{20, 60}, {}, true, 20}, "boss1_6"},  // Attack12
    {7, addAttack1, {{30, 90}, {}, true, 20}, "boss1_7"},  // Attack1
    {8, addAttack10, {{40, 70}, {}, true, 20}, "boss1_8"},  // Attack10
    {9, addAttack8, {{10, 90}, {}, true, 20}, "boss1_9"},  // Attack8
    {10, addAttack11, {{40, 100}, {}, true, 20}, "boss1_10"},  // Attack11
    {11, addAttack7, {{35, 100}, {}, true, 20}, "boss1_11"},  // Attack7
    {12, addAttack16, {{30, 90}, {}, true, 20}, "boss1_12"},  // Attack16
    {13, addAttack4, {{30, 100}, {}, true, 20}, "boss1_13"},  // Attack4
    {14, addAttack13, {{30, 90}, {60, -60}, true, 20}, "boss1_14"},  // Attack13
    {15, addAttack14, {{10, 100}, {}, true, 3.05}, "boss1_15"},  // Attack14
    {16, addAttack17, {{30, 90}, {}, true, 0}, "boss1_16"},  // Attack17
};

}  // namespace

std::span<const Boss1Row> boss1Rows() { return kRows; }

const Boss1Row& boss1Row(int turn) { return rowOf(boss1Rows(), turn); }

void addBoss1Attacks(eng::World& w, eng::GameObject& host, const Boss1Setup& s, TurnTable& turns) {
    Boss1Kit kit(w, host, s);
    addRows(boss1Rows(), kit, turns, [&s](Attack& a) { a.attach(s.canvas, s.bigPlane, s.heart); });
}

}  // namespace game

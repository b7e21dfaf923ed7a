/*
 * Drops tagged projectiles onto a heart and checks what a hit costs, which controller hears of it
 * and how long the heart then stays untouchable. Further tests cover movement, the clamp to the
 * box walls, the speed ramp and the on-screen stick. The scene comes from HeartScene, whose
 * constructor has already run one tick. Damage arrives through the physics step, so a test places
 * its projectile first and then ticks the world before it reads Hp.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render.h"
#include "tests/heart/heart_fixture.h"

using testing_support::HeartScene;

namespace {

// The damage is what a heart with 40 HP loses; 0 also means that it must not become invulnerable.
struct GateCase {
    const char* tag;
    eng::Vec2 stick;
    int damage;
};

class HeartGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(HeartGate, DamageByTagAndStick) {
    const GateCase& c = GetParam();
    HeartScene s(1, true, 40);
    // The heart reads the stick value every frame: hold it, keep the heart still
    // by putting it in a corner that clamps it.
    s.heart->speed = 0;
    s.hold(c.stick);
    s.projectile(c.tag, s.heartObj().transform.position().xy());
    s.hold(c.stick);  // physics sees the new projectile this tick
    s.hold(c.stick);
    EXPECT_EQ(s.ctl->Hp, 40 - c.damage) << c.tag;
    EXPECT_EQ(s.heart->UnDMG, c.damage > 0);
}

// BlueAttack spares a resting stick and one at (0.7, 0) but costs 2 at (0.7, 0.1). OrangeAttack is
// the reverse for rest: 2 with the stick at zero, nothing at (0.5, 0). The other tags are given
// one stick value each.
INSTANTIATE_TEST_SUITE_P(
    Table, HeartGate,
    ::testing::Values(GateCase{"enemy", {0, 0}, 2}, GateCase{"BlueAttack", {0.7f, 0}, 0},
                      GateCase{"BlueAttack", {0.7f, 0.1f}, 2}, GateCase{"BlueAttack", {0, 0}, 0},
                      GateCase{"OrangeAttack", {0, 0}, 2}, GateCase{"OrangeAttack", {0.5f, 0}, 0},
                      GateCase{"Heavy", {0, 0}, 3}, GateCase{"Low", {0.3f, 0.3f}, 1},
                      GateCase{"Untagged", {0, 0}, 0}, GateCase{"Player", {0, 0}, 0}));

struct SpecialCase {
    int hp, extra, expected;
};

class HeartSpecial : public ::testing::TestWithParam<SpecialCase> {};

// The controller is told once per hit, even when extra damage is taken as well.
TEST_P(HeartSpecial, StoryExtraDamageComesFirst) {
    const SpecialCase& c = GetParam();
    HeartScene s(0, false, c.hp);
    s.ctl->extra = c.extra;
    s.projectile("Special", s.heartObj().transform.position().xy());
    s.w.ticks(2);
    EXPECT_EQ(s.ctl->Hp, c.expected);
    EXPECT_EQ(s.ctl->changed, 1);
}

// The extra damage is subtracted first, and what remains decides the main cost: 6 when more than 6
// HP are left, otherwise 1. So 10 with extra 1 goes to 9 and then 3, while 7 with extra 1 goes to
// 6 and then 5. Without extra, 7 falls to 1.
INSTANTIATE_TEST_SUITE_P(Table, HeartSpecial,
                         ::testing::Values(SpecialCase{10, 1, 3}, SpecialCase{7, 1, 5}, SpecialCase{7, 0, 1},
                                           SpecialCase{6, 0, 5}, SpecialCase{20, 2, 12}));

// Outside the story battle there is no story controller: the HP that decides
// 6 or 1 is the mode's own controller's.
struct ArenaSpecialCase {
    int mode, hp, expected;
};

class HeartSpecialInArena : public ::testing::TestWithParam<ArenaSpecialCase> {};

TEST_P(HeartSpecialInArena, ModeControllerHpDecides) {
    const ArenaSpecialCase& c = GetParam();
    HeartScene s(c.mode, true, c.hp);
    s.projectile("Special", s.heartObj().transform.position().xy());
    s.w.ticks(2);
    EXPECT_EQ(s.ctl->Hp, c.expected) << "mode " << c.mode << ", hp " << c.hp;
}

// The same limit holds in both modes: 7 HP loses 6 and ends at 1, but 6 HP loses only 1 and ends
// at 5.
INSTANTIATE_TEST_SUITE_P(Table, HeartSpecialInArena,
                         ::testing::Values(ArenaSpecialCase{1, 40, 34}, ArenaSpecialCase{1, 7, 1},
                                           ArenaSpecialCase{1, 6, 5}, ArenaSpecialCase{2, 40, 34},
                                           ArenaSpecialCase{2, 7, 1}, ArenaSpecialCase{2, 6, 5}));

// Both shots overlap the heart in the same physics step. Hp drops by 2 once, from 30 to 28, yet
// the controller call and sound 19 happen twice. The penalty also comes twice, but only in mode 2,
// where the fixture sets SC.
TEST(Heart, TwoEntriesInOneStepCostOnceButRepeatTheRest) {
    for (int mode : {0, 2}) {
        HeartScene s(mode, mode != 0, 30);
        eng::Vec2 at = s.heartObj().transform.position().xy();
        s.projectile("enemy", at);
        s.projectile("enemy", at + eng::Vec2{1, 0});
        s.w.ticks(2);
        EXPECT_EQ(s.ctl->Hp, 28) << "mode " << mode;
        EXPECT_EQ(s.ctl->changed, 2) << "mode " << mode;
        EXPECT_EQ(s.count(19), 2) << "mode " << mode;
        EXPECT_EQ(s.ctl->penalties, mode == 2 ? 2 : 0);
        EXPECT_TRUE(s.heartObj().get<eng::Animator>()->getBool("IsHit"));
    }
}

TEST(Heart, HitsGoToTheOneControllerItHolds) {
    // The heart keeps the controller it was given; another HP owner, even the
    // one on "Canvas", sees nothing of the hits.
    HeartScene s(2, true, 30);
    eng::GameObject& other = s.w.create("WaveController");
    auto& wave = other.add<testing_support::FakeController>();
    wave.Hp = 20;
    // Replaces the owner the fixture set for mode 2, so the Heavy hit takes 3 from the wave
    // controller's 20.
    s.heart->Owner = wave.ref<game::HpOwner>();
    s.projectile("Heavy", s.heartObj().transform.position().xy());
    s.w.ticks(2);
    EXPECT_EQ(wave.Hp, 17);
    EXPECT_EQ(wave.changed, 1);
    EXPECT_EQ(s.ctl->Hp, 30);
    EXPECT_EQ(s.ctl->changed, 0);
}

// In mode 1 the heart lowers Hp directly and never calls HpChanged.
TEST(Heart, TimedArenaModeOnlyLowersHp) {
    HeartScene s(1, true, 30);
    s.projectile("Heavy", s.heartObj().transform.position().xy());
    s.w.ticks(2);
    EXPECT_EQ(s.ctl->Hp, 27);
    EXPECT_EQ(s.ctl->changed, 0);
}

TEST(Heart, InvulnerableForOneScaledSecond) {
    HeartScene s(1, true, 30);
    eng::GameObject& p = s.projectile("enemy", s.heartObj().transform.position().xy());
    s.w.ticks(2);
    auto* col = s.heartObj().get<eng::PolygonCollider>();
    EXPECT_FALSE(col->enabled);
    // Still overlapping, but the collider is off: no more damage. The hit came
    // in tick 2, so the second ends in tick 62 (the fixture ticked once).
    s.w.ticks(58);
    EXPECT_EQ(s.ctl->Hp, 28);
    EXPECT_TRUE(s.heart->UnDMG);
    s.w.tick();
    EXPECT_FALSE(s.heart->UnDMG);
    EXPECT_TRUE(col->enabled);
    EXPECT_FALSE(s.heartObj().get<eng::Animator>()->getBool("IsHit"));
    // The re-enabled collider still overlaps the projectile: a fresh hit.
    s.w.tick();
    EXPECT_EQ(s.ctl->Hp, 26);
    s.w.destroy(p);
    // The second hit starts a new second of its own. With the projectile gone, nothing hits the
    // heart when the collider comes back, so it stays vulnerable.
    s.w.ticks(61);
    EXPECT_FALSE(s.heart->UnDMG);
}

TEST(Heart, TimeScaleZeroKeepsInvulnerability) {
    HeartScene s(1, true, 30);
    s.projectile("enemy", s.heartObj().transform.position().xy());
    s.w.ticks(2);
    s.w.setTimeScale(0);
    // These 300 ticks count for nothing: the protection still needs the same 58 ticks and one more
    // after the scale returns to 1.
    s.w.ticks(300);
    EXPECT_TRUE(s.heart->UnDMG);
    s.w.setTimeScale(1);
    s.w.ticks(58);
    EXPECT_TRUE(s.heart->UnDMG);
    s.w.tick();
    EXPECT_FALSE(s.heart->UnDMG);
}

TEST(Heart, ClampedInsideMovedWallsInTheSameFrame) {
    HeartScene s;
    s.heartObj().transform.localPosition = {400, 200, 0};  // inside the 200 x 100 box (220..420, 130..230)
    s.box.plane->transform.localScale = {40, 20, 0};       // shrink: walls at 300..340, 170..190
    s.w.tick();
    eng::Vec3 p = s.heartObj().transform.position();
    EXPECT_FLOAT_EQ(p.x, 340);
    EXPECT_FLOAT_EQ(p.y, 190);
}

TEST(Heart, SpeedRampPerFrame) {
    HeartScene s;
    s.heart->speed = 0;
    s.w.ticks(134);
    // The ramp adds 1.5 a frame while the speed is below 200. After 133 frames it is 199.5, so one
    // more step carries it to 201.
    EXPECT_FLOAT_EQ(s.heart->speed, 201);
    s.heart->SpeedStart();
    s.w.ticks(40);
    // This time the ramp lands on 200 exactly, and the five further ticks add nothing, since the
    // limit itself no longer counts as below.
    EXPECT_FLOAT_EQ(s.heart->speed, 200);
    s.w.ticks(5);
    EXPECT_FLOAT_EQ(s.heart->speed, 200);
}

TEST(Heart, MovesWithTheStickAlongItsAxes) {
    HeartScene s;
    s.heart->speed = 200;
    float x0 = s.heartObj().transform.position().x;
    s.hold({1, 0});
    s.hold({1, 0});
    // Two frames at about 201.5 units a second make roughly 6.7 units; the tolerance absorbs the
    // ramp's small change between them.
    EXPECT_NEAR(s.heartObj().transform.position().x - x0, 2 * 201.5f / 60, 0.3);
    EXPECT_FLOAT_EQ(s.heart->ForCvet.x, 1);
}

TEST(Heart, MoveStepsClampsAndRampsButLeavesTheStickReading) {
    HeartScene s;
    s.hold({0.5f, 0.5f});
    eng::Vec2 stick = s.heart->ForCvet;
    ASSERT_NE(stick, (eng::Vec2{0, 0}));
    s.heart->speed = 120;
    // Far to the right: clamped to the right wall read in the last frame (x 420).
    s.heart->Move({600, 0});
    EXPECT_FLOAT_EQ(s.heartObj().transform.position().x, 420);
    EXPECT_FLOAT_EQ(s.heart->speed, 121.5f);
    EXPECT_EQ(s.heart->ForCvet, stick);
}

TEST(Heart, StickJumpsOnlyRightOfX66) {
    for (float x : {66.0f, 66.5f}) {
        HeartScene s;
        eng::InputFrame f;
        f.events.push_back({eng::InputEvent::PointerDown, x, 100, eng::Key::None});
        s.w.tick(f);
        eng::Vec3 p = s.stick.object->transform.position();
        if (x > 66) EXPECT_FLOAT_EQ(p.x, x);
        else EXPECT_FLOAT_EQ(p.x, 60);
    }
}

// Value, active flag and component switch are each spoiled first, so the test shows that rearming
// restores all of them and the rest position too.
TEST(Heart, RearmResetsTheStick) {
    HeartScene s;
    s.stick.stick->setValue({0.5f, 0.5f});
    s.stick.object->setActive(false);
    s.stick.object->get<game::JyosikContr>()->enabled = false;
    game::rearmStick(s.stick.stick, s.stick.object);
    EXPECT_EQ(s.stick.stick->value(), (eng::Vec2{0, 0}));
    EXPECT_TRUE(s.stick.object->activeSelf());
    EXPECT_TRUE(s.stick.object->get<game::JyosikContr>()->enabled);
    EXPECT_EQ(s.stick.object->transform.position(), game::kStickRest);
}

}  // namespace

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/heart/heart_controller.h"
#include "tests/arena_wave/wave_fixture.h"

using wave_support::WaveScene;

namespace {

// A collectable of `kind` at `pos`, made from the scene's own generated-bonus template.
eng::GameObject& bonusAt(WaveScene& s, const std::string& kind, int cost, eng::Vec3 pos) {
    eng::GameObject* t = s.bg->Bonuses[0].get();
    eng::GameObject& o = s.w.instantiate(*t, pos, {});
    auto* b = o.get<game::Bonus>();
    b->BonusName = kind;
    b->Cost = cost;
    return o;
}

// Collects through the real contact: the heart steps onto the item.
void collect(WaveScene& s, eng::GameObject& item) {
    s.w.tick();  // the item's Start finds the controller
    s.touch(&item);
}

void enemyTouch(WaveScene& s) {
    eng::GameObject& shot = s.w.create("shot");
    shot.tag = "enemy";
    s.heart()->get<game::HeartController>()->OnTriggerEnter(shot.ref());
    s.w.destroy(shot);
}

}  // namespace

TEST(WaveScore, FactorClimbsDuringTheCountdownAndPaysByWave) {
    WaveScene s(60);
    s.run(6.9);
    EXPECT_EQ(s.sc->Point, 0);  // no points between waves
    s.run(0.2);
    ASSERT_TRUE(s.sc->IsAttack);
    EXPECT_EQ(s.sc->delPoint, 4);  // steps at 2, 4 and 6 seconds
    // Attack number 0 with the factor at 10 pays 20 a second.
    s.run(12);
    ASSERT_EQ(s.sc->delPoint, 10);
    int before = s.sc->Point;
    s.run(3);
    EXPECT_EQ(s.sc->Point - before, 60);
    EXPECT_EQ(s.text("ScoreUi"), std::to_string(s.sc->Point));
}

TEST(WaveScore, LaterWavesPayMore) {
    struct Case { int attNum; int factor; int perSecond; };
    for (Case c : {Case{1, 1, 2}, Case{1, 10, 20}, Case{20, 10, 210}, Case{20, 1, 21}}) {
        WaveScene s;
        s.ac->AttNum = c.attNum;
        s.sc->IsAttack = true;
        s.sc->Point = 0;
        s.sc->delPoint = c.factor;
        s.sc->NoDmg = false;
        s.sc->ScoreUp();
        EXPECT_EQ(s.sc->Point, c.perSecond) << c.attNum << " x" << c.factor;
    }
}

TEST(WaveScore, EveryHitResetsTheFactorAndTheFirstPenaltyToEndClearsIt) {
    WaveScene s;
    s.run(20);
    ASSERT_EQ(s.sc->delPoint, 10);
    enemyTouch(s);
    EXPECT_EQ(s.sc->delPoint, 1);
    EXPECT_FALSE(s.sc->NoDmg);
    EXPECT_LT(s.ctl->Hp, 48);
    s.run(3);
    EXPECT_FALSE(s.sc->NoDmg) << "the streak stays off for 5 s after a hit";
    // A touch while invulnerable costs no HP but still resets the factor.
    s.heart()->get<game::HeartController>()->UnDMG = true;
    int hp = s.ctl->Hp;
    enemyTouch(s);
    EXPECT_EQ(s.ctl->Hp, hp);
    EXPECT_EQ(s.sc->delPoint, 1);
    s.run(1.9);
    EXPECT_FALSE(s.sc->NoDmg) << "4.9 s after the first hit the streak is still off";
    s.run(0.15);
    EXPECT_TRUE(s.sc->NoDmg);  // the first penalty ran out, though the second is 2 s old
    s.run(2);
    EXPECT_GT(s.sc->delPoint, 1);
}

TEST(WaveBonus, EachKindOnContact) {
    struct Case { std::string kind; int cost; int hp; int pointsAfter; int hpAfter; };
    for (Case c : {Case{"Point", 0, 48, 1350, 48}, Case{"Point", 100, 48, 1250, 48}, Case{"Heal", 50, 40, 950, 45},
                   Case{"Heal", 0, 46, 1000, 48}, Case{"Nothing", 30, 48, 970, 48}}) {
        WaveScene s;
        s.run(0.1);
        s.sc->Point = 1000;
        s.ctl->Hp = c.hp;
        eng::GameObject& item = bonusAt(s, c.kind, c.cost, {250, 120, 0});
        collect(s, item);
        EXPECT_EQ(s.sc->Point, c.pointsAfter) << c.kind;
        EXPECT_EQ(s.ctl->Hp, c.hpAfter) << c.kind;
        EXPECT_EQ(s.text("ScoreUi"), std::to_string(c.pointsAfter));
        // Spent: dark and harmless at once, gone 20 seconds later.
        EXPECT_FALSE(item.get<eng::BoxCollider>()->enabled);
        EXPECT_FALSE(item.get<eng::SpriteRenderer>()->enabled);
        eng::ObjRef ref = item.ref();
        s.run(20.1);
        EXPECT_FALSE(ref);
    }
}

TEST(WaveBonus, BuyingBothItemsCanGoNegative) {
    WaveScene s(1);
    s.run(9);  // the first wave is over: the shop asks 200 each
    auto slow = s.copies("SlowBonus"), heal = s.copies("HealBonus");
    // The first countdown's pair lies under the new one, dark: only the new one charges.
    ASSERT_EQ(slow.size(), 2u);
    s.sc->Point = 150;
    s.touch(slow.back());
    s.run(1.1);  // out of the invulnerable second, should a hit have come
    s.touch(heal.back());
    EXPECT_EQ(s.sc->Point, -250);
    EXPECT_EQ(s.text("ScoreUi"), "-250");
}

// A purchase shows what it cost at the item for a moment; a free bonus shows
// nothing.
TEST(WaveBonus, APurchaseShowsItsPriceAtTheItem) {
    WaveScene s(1);
    s.run(9);
    eng::GameObject* heal = s.copies("HealBonus").back();
    const eng::Vec3 at = heal->transform.position();
    s.touch(heal);
    eng::GameObject* tag = s.w.find("CostTag");
    ASSERT_TRUE(tag);
    EXPECT_EQ(s.text("CostTag"), "-200");
    EXPECT_NEAR(tag->transform.position().x, at.x, 1);
    EXPECT_NEAR(tag->transform.position().y, at.y + 14, 1);
    s.run(1.3);
    EXPECT_EQ(s.text("CostTag"), "<hidden>");

    eng::GameObject& point = s.w.instantiate(*s.bg->Bonuses[0].get(), {283, 107, 0}, eng::Orient::identity());
    s.w.tick();
    ASSERT_EQ(point.get<game::Bonus>()->Cost, 0);
    s.touch(&point);
    EXPECT_EQ(s.text("CostTag"), "<hidden>");
}

TEST(WaveSlow, BoughtBetweenWavesItWaitsForTheWave) {
    WaveScene s(30);
    s.run(1);
    s.sc->Point = 100;
    s.touch(s.copies("SlowBonus")[0]);
    EXPECT_EQ(s.sc->Point, 0);
    s.run(5);
    EXPECT_FLOAT_EQ(s.w.timeScale(), 1);
    s.run(1.1);  // the wave starts
    ASSERT_TRUE(s.sc->IsAttack);
    EXPECT_FLOAT_EQ(s.w.timeScale(), 0.6f);
    EXPECT_FLOAT_EQ(s.ctl->TimeScaleNow, 0.6f);
    s.run(9.8);  // ticks count real time here, whatever the scale
    EXPECT_FLOAT_EQ(s.w.timeScale(), 0.6f);
    s.run(0.3);
    EXPECT_FLOAT_EQ(s.w.timeScale(), 0.8f);
    s.run(1.5);
    EXPECT_FLOAT_EQ(s.w.timeScale(), 1);
    EXPECT_FLOAT_EQ(s.ctl->TimeScaleNow, 1);
}

TEST(WaveSlow, AWaveEndingInSlowMotionSlowsTheCountdown) {
    WaveScene s(2);
    s.run(7.1);
    s.ctl->TimeScaleNow = 0.6f;
    s.w.setTimeScale(0.6f);
    s.run(3.5);  // two scaled seconds of wave take 3.3 real ones
    EXPECT_FALSE(s.sc->IsAttack);
    EXPECT_FLOAT_EQ(s.w.timeScale(), 0.6f);
}

TEST(WaveSlow, PauseDuringSlowMotion) {
    WaveScene s(30);
    s.run(7.1);
    eng::GameObject& item = bonusAt(s, "SlowMode", 0, {250, 120, 0});
    collect(s, item);
    s.w.tick();
    ASSERT_FLOAT_EQ(s.w.timeScale(), 0.6f);
    s.ctl->Pause();
    s.run(3);
    s.ctl->Pause();
    EXPECT_FLOAT_EQ(s.w.timeScale(), 1);  // until the next step
    s.ctl->Pause();
    s.run(7.2);  // the step to 0.8 falls inside the pause: the pause holds
    EXPECT_FLOAT_EQ(s.w.timeScale(), game::NewArenaContr::kPaused);
    EXPECT_FLOAT_EQ(s.ctl->TimeScaleNow, 0.8f);
    s.ctl->Pause();
    EXPECT_FLOAT_EQ(s.w.timeScale(), 1);
}

TEST(WaveSlow, CollectedDuringTheDefeatFreezeTheScreenHolds) {
    WaveScene s(30);
    s.run(7.1);
    eng::GameObject& item = bonusAt(s, "SlowMode", 0, {250, 120, 0});
    s.w.tick();
    s.hit(48);
    // A bonus was already touching the heart's way: it is collected in the freeze.
    item.get<game::Bonus>()->collect();
    s.sc->IsAttack = true;  // as a quiz or an attack may set it
    for (int k = 0; k < 4; ++k) {
        s.run(3.5);
        EXPECT_FLOAT_EQ(s.w.timeScale(), game::NewArenaContr::kFrozen) << k;
    }
}

TEST(WaveGenerator, DropsInsideTheBoxOnlyDuringWaves) {
    WaveScene s(200);
    s.run(7.1);
    ASSERT_TRUE(s.sc->IsAttack);
    EXPECT_GT(s.bg->Xmax, s.bg->Xmin);
    EXPECT_GT(s.bg->Ymax, s.bg->Ymin);
    int dropped = 0;
    for (int i = 0; i < 60 * 36; ++i) {
        s.w.tick();
        for (const char* n : {"BonusPoint", "BonusHeal", "BonusSlow"}) {
            for (eng::GameObject* o : s.copies(n)) {
                eng::Vec3 p = o->transform.position();
                EXPECT_GE(p.x, s.bg->Xmin);
                EXPECT_LE(p.x, s.bg->Xmax);
                EXPECT_GE(p.y, s.bg->Ymin);
                EXPECT_LE(p.y, s.bg->Ymax);
                s.w.destroy(*o);
                ++dropped;
            }
        }
    }
    // One drop after 15 to 34 seconds; the next one is at least 15 seconds on.
    EXPECT_EQ(dropped, 1);
    s.bg->StopGenerate();
    s.run(40);
    for (const char* n : {"BonusPoint", "BonusHeal", "BonusSlow"}) EXPECT_TRUE(s.copies(n).empty());
}

TEST(WaveGenerator, WaitsForAWaveBeforeDropping) {
    WaveScene s(200);
    s.run(7.1);
    s.sc->IsAttack = false;  // as the quiz round does
    s.run(40);
    for (const char* n : {"BonusPoint", "BonusHeal", "BonusSlow"}) EXPECT_TRUE(s.copies(n).empty());
    s.sc->IsAttack = true;
    s.run(0.1);
    int n = 0;
    for (const char* k : {"BonusPoint", "BonusHeal", "BonusSlow"}) n += int(s.copies(k).size());
    EXPECT_EQ(n, 1);
}

namespace {

int lyingCopies(WaveScene& s) {
    int n = 0;
    for (const char* k : {"BonusPoint", "BonusHeal", "BonusSlow"}) n += int(s.copies(k).size());
    return n;
}

// A bonus lies until taken, but the generator waits while a handful lie, so a
// long endless phase cannot fill the box (and the memory) without end.
TEST(WaveGenerator, WaitsWhileAHandfulLieUncollected) {
    WaveScene s(200);
    s.run(7.1);
    s.sc->IsAttack = true;
    const double longest = 34 + 0.5;
    for (int i = 0; i < game::BonusGenerator::kMaxLying + 4; ++i) {
        s.run(longest);
        s.sc->IsAttack = true;
    }
    EXPECT_EQ(lyingCopies(s), game::BonusGenerator::kMaxLying);
    EXPECT_EQ(s.bg->lying(), game::BonusGenerator::kMaxLying);
    // Taking one lets the next come.
    eng::GameObject* one = nullptr;
    for (const char* k : {"BonusPoint", "BonusHeal", "BonusSlow"})
        if (!one && !s.copies(k).empty()) one = s.copies(k).front();
    ASSERT_NE(one, nullptr);
    one->get<game::Bonus>()->collect();
    EXPECT_EQ(s.bg->lying(), game::BonusGenerator::kMaxLying - 1);
    s.run(longest);
    s.sc->IsAttack = true;
    EXPECT_EQ(s.bg->lying(), game::BonusGenerator::kMaxLying);
}

TEST(WaveScore, StopsAtTheEndsOfItsRangeInsteadOfWrapping) {
    WaveScene s(30);
    s.sc->Point = INT_MAX - 5;
    s.sc->add(100);
    EXPECT_EQ(s.sc->Point, INT_MAX);
    s.sc->IsAttack = true;
    s.sc->ScoreUp();
    EXPECT_EQ(s.sc->Point, INT_MAX);
    s.sc->Point = INT_MIN + 5;
    s.sc->add(-100);
    EXPECT_EQ(s.sc->Point, INT_MIN);
}

}  // namespace

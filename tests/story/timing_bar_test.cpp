// FIGHT: the bar, its zones and rolls, the delayed hit and the last phase.
#include "engine/render.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Story;
using story_test::StoryOptions;

// Drives the FIGHT bar through a Story and checks what a stop is worth and what follows it. A test
// clicks FIGHT, lets the bar slide left and taps to stop it; the roll then sits in the bar's Dmg,
// and two seconds later a delayed hit makes the boss speak. AttNum and description on s.ctl carry
// the state between these steps. Simulated time is advanced by tick, run and until, so the order
// of waits, taps and checks is part of each scenario.
eng::Animator* bossFlags(Story& s) { return s.w.find("Vurdal0")->get<eng::Animator>(); }

// FIGHT, then a tap as soon as the bar has passed `x`; the bar's roll.
int stopAt(Story& s, float x) {
    s.click("FIGHT");
    // The bar moves towards smaller x, hence <=, and the null check covers a bar that is not there
    // at that moment.
    EXPECT_TRUE(s.until([&] { return s.bar() && s.bar()->transform().position().x <= x; }, 3));
    s.tick();  // the contact of the step just made
    s.tap();
    // -1 lies below the lowest valid roll of 0, so a vanished bar cannot pass for a miss.
    return s.bar() ? s.bar()->Dmg : -1;
}

TEST(StoryTimingBar, ZoneEnteredLastDecidesTheRoll) {
    // A stop at x must roll within lo..hi, both ends included; 610 lies before the first zone, so
    // its roll is exactly 0.
    struct Case {
        float x;
        int lo, hi;
    };
    // The bar comes in from the right: low, medium, high, the hard centre, and back down.
    const Case cases[] = {{610, 0, 0},    {560, 1, 49},   {430, 50, 99},  {360, 100, 149}, {320, 100, 149},
                          {290, 100, 149}, {200, 50, 99},  {100, 1, 49},   {50, 1, 49}};
    for (const Case& c : cases) {
        // The roll is random within its zone, so several seeds are tried, each in a fresh Story
        // reseeded before the bar starts.
        for (uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(c.x);
            Story s;
            s.w.reseed(seed);
            int dmg = stopAt(s, c.x);
            EXPECT_GE(dmg, c.lo);
            EXPECT_LE(dmg, c.hi);
            EXPECT_EQ(s.bar()->speed, 0);
        }
    }
}

// The space matters: "Check Low" is worth 100 to 149, while "CheckLow" is worth 1 to 49. Names
// match whole and by case, so a trailing 2 or a lower-case spelling finds no zone.
TEST(StoryTimingBar, ZoneNames) {
    int lo = 0, hi = 0;
    EXPECT_TRUE(game::zoneRoll("Check Low", lo, hi));
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 149);
    EXPECT_TRUE(game::zoneRoll("CheckHard", lo, hi));
    EXPECT_EQ(lo, 100);
    EXPECT_TRUE(game::zoneRoll("Check Medium", lo, hi));
    EXPECT_EQ(lo, 50);
    EXPECT_EQ(hi, 99);
    EXPECT_TRUE(game::zoneRoll("CheckLow", lo, hi));
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 49);
    EXPECT_FALSE(game::zoneRoll("CheckLow2", lo, hi));
    EXPECT_FALSE(game::zoneRoll("checklow", lo, hi));
}

TEST(StoryTimingBar, BarRunningOffTheEndIsAMiss) {
    Story s;
    s.click("FIGHT");
    EXPECT_FALSE(s.ctl->isMenu());
    EXPECT_FALSE(s.active("Panel"));
    EXPECT_TRUE(s.active("Chertabg"));
    ASSERT_TRUE(s.until([&] { return s.bar() == nullptr; }, 4));
    EXPECT_TRUE(s.active("Dialog"));  // the boss speaks anyway
    EXPECT_FALSE(s.ctl->WasAttacked);
    EXPECT_EQ(s.ctl->description.CAtt, 0);
    EXPECT_EQ(s.count(6), 0);
    // Attack number -1 takes phrase 0, the same line the boss would speak after a hit.
    EXPECT_EQ(s.ctl->ThisStr, s.phrases().Actual[0]);
}

TEST(StoryTimingBar, HitMakesTheBossSpeakTwoSecondsLater) {
    Story s;
    s.fightAndHit();
    EXPECT_EQ(s.count(6), 1);
    EXPECT_TRUE(bossFlags(s)->getBool("IsAttacked"));
    EXPECT_TRUE(s.bar()->gameObject().get<eng::Animator>()->getBool("IsPress"));
    s.run(0.5);
    s.tap();  // a second tap on the stopped bar: no second sound
    EXPECT_EQ(s.count(6), 1);
    // 0.5 + 1.4 = 1.9 seconds after the hit the dialog is still closed; the next 0.2 brings it to
    // 2.1, so the two checks bracket the two-second delay.
    s.run(1.4);
    EXPECT_FALSE(s.active("Dialog"));
    s.run(0.2);
    EXPECT_TRUE(s.active("Dialog"));
    EXPECT_FALSE(bossFlags(s)->getBool("IsAttacked"));
    EXPECT_TRUE(s.ctl->WasAttacked);
    EXPECT_EQ(s.ctl->description.CAtt, 0);  // the talk had not begun
    // The bar's removal is checked one tick after the dialog opens, not in the same step.
    s.tick();
    EXPECT_EQ(s.bar(), nullptr);  // and its other pending hit went with it
}

TEST(StoryTimingBar, HitsCountForTheTalkOnlyOnceItHasBegun) {
    Story s;
    // With CTalk at 0 the talk has begun, so the delayed hit raises CAtt, which stays 0 in the
    // test above.
    s.ctl->description.CTalk = 0;
    s.fightAndHit();
    s.run(0.3);
    s.tap();
    // The second tap's hit would be due 2.3 seconds after the first tap, and the wait reaches 3.3,
    // so a stray second count would show up here.
    s.run(3);
    EXPECT_EQ(s.ctl->description.CAtt, 1);  // the second tap's hit never comes: the bar is gone
}

TEST(StoryTimingBar, FightWithTheActPanelOpenOnlyReturnsToTheMenu) {
    Story s;
    s.click("ACT");
    EXPECT_TRUE(s.active("Check"));
    s.click("FIGHT");
    EXPECT_EQ(s.bar(), nullptr);
    EXPECT_TRUE(s.ctl->isMenu());
    EXPECT_FALSE(s.active("Check"));
    EXPECT_TRUE(s.active("Panel"));
    s.click("FIGHT");
    EXPECT_NE(s.bar(), nullptr);
}

TEST(StoryTimingBar, LastPhaseBeforeAndAt15) {
    {
        // The inner scope destroys this Story before the next one is built.
        Story s;
        s.ctl->AttNum = 14;
        s.fightAndHit();
        EXPECT_TRUE(bossFlags(s)->getBool("IsAttacked"));
        EXPECT_FALSE(bossFlags(s)->getBool("IsEnd"));
        EXPECT_EQ(s.count(6), 1);
        EXPECT_EQ(s.ctl->AttNum, 14);
        s.run(2.1);
        EXPECT_EQ(s.bar(), nullptr);
    }
    Story s;
    s.ctl->AttNum = 15;
    s.fightAndHit();
    EXPECT_TRUE(bossFlags(s)->getBool("IsEnd"));
    // At 15 the stop swaps sound 6 for sound 0 and raises AttNum at once, without waiting for the
    // delayed hit.
    EXPECT_EQ(s.count(6), 0);
    EXPECT_EQ(s.ctl->AttNum, 16);
    EXPECT_TRUE(s.ending().enabled);
    EXPECT_EQ(s.count(0), 1);
    s.run(2.1);
    EXPECT_TRUE(s.active("Slide3"));  // the ending's first step
    // The delayed hit speaks nothing for 16, sounds the blow and leaves the bar standing.
    EXPECT_EQ(s.count(12), 1);
    ASSERT_NE(s.bar(), nullptr);
    EXPECT_TRUE(s.bar()->ItWas);
    s.tap();
    s.run(2.1);
    EXPECT_EQ(s.bar(), nullptr);
}

TEST(StoryTimingBar, SecondBossLosesHpByTheMultiplier) {
    auto capitan = [](game::GlobalController& c) {
        c.setBoss(game::boss2Description());
        eng::World& w = eng::world();
        eng::GameObject& hp = w.create("BossHpBar");
        hp.add<eng::UIRect>();
        auto& sl = hp.add<eng::Slider>();
        sl.maxValue = 100;
        hp.setActive(false);
        eng::GameObject& num = w.create("DMGTEXT");
        num.add<eng::UIRect>();
        num.add<eng::Text>();
        num.setActive(false);
        // The refs are stored after setBoss has been given the second boss's description, so they
        // are set on top of it.
        c.description.BossHpBar = hp.ref();
        c.description.DMGTEXT = num.ref();
    };
    // Damage is mult * roll, and the fight ends only when hp falls below zero: 40 - 1.8 * 30 = -14
    // ends it, while 54 - 54 = 0 does not.
    struct Case {
        float hp, mult;
        int roll;
        std::string shown;
        bool ends;
    };
    const Case cases[] = {{40, 1.8f, 30, "54", true},
                          {100, 1.15f, 25, "28.75", false},
                          {54, 1, 54, "54", false},  // exactly 0 is not enough
                          {10, 1, 0, "0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Story s(StoryOptions().with(capitan));
        s.ctl->description.BossHp = c.hp;
        s.ctl->description.damageScale = c.mult;
        s.ctl->setPhase(game::StoryPhase::Menu);
        s.ctl->ButtonF();
        s.tick(2);
        ASSERT_NE(s.bar(), nullptr);
        EXPECT_EQ(s.bar()->transform().localScale, (eng::Vec3{0.8f, 70, 1}));
        // The roll is forced and the hit called directly, which keeps randomness and the
        // two-second delay out of the sums.
        s.bar()->Dmg = c.roll;
        // Clears earlier sounds, so the count of 12 below belongs to this hit alone.
        game::takePlayedSounds();
        s.bar()->CapitanWasDameged();
        EXPECT_FLOAT_EQ(s.ctl->description.BossHp, c.hp - c.mult * float(c.roll));
        EXPECT_EQ(s.text("DMGTEXT"), c.shown);
        EXPECT_TRUE(s.active("BossHpBar"));
        // The slider takes the hp unclamped: in the first case it holds -14.
        EXPECT_FLOAT_EQ(s.w.find("BossHpBar")->get<eng::Slider>()->value, s.ctl->description.BossHp);
        // 100500 is the AttNum that marks this boss as beaten.
        EXPECT_EQ(s.ctl->AttNum == 100500, c.ends);
        EXPECT_EQ(s.count(12), 1);
        s.run(1.1);
        EXPECT_FALSE(s.active("BossHpBar"));
        EXPECT_FALSE(s.active("DMGTEXT"));
    }
}

// The text has just enough digits to identify the float: 1/3 needs seven, and whole numbers get no
// decimal point.
TEST(StoryTimingBar, DamageNumberIsShortest) {
    EXPECT_EQ(game::damageText(25 * 1.15f), "28.75");
    EXPECT_EQ(game::damageText(30 * 1.8f), "54");
    EXPECT_EQ(game::damageText(1.0f / 3), "0.3333333");
    EXPECT_EQ(game::damageText(0), "0");
}

}  // namespace

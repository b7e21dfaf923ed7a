// The story battle's HP bar and the HP text.
#include "game/heart/health_bar.h"
#include "tests/heart/heart_fixture.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Story;
using story_test::StoryOptions;

TEST(StoryHealthBar, LayoutGrowsAwayFromItsEdge) {
    for (bool right : {false, true}) {
        eng::World w;
        eng::GameObject& o = w.create("Bar");
        o.transform.localPosition = {300, 40, 0};
        o.add<eng::UIRect>().size = {200, 12};
        auto& sl = o.add<eng::Slider>();
        auto& bar = o.add<game::HealthBar>();
        bar.slider = sl.ref<eng::Slider>();
        bar.isRight = right;
        bar.UpdateUI(1080);
        EXPECT_EQ(o.get<eng::UIRect>()->size, (eng::Vec2{270, 12}));
        EXPECT_FLOAT_EQ(o.transform.localPosition.x, right ? 282.5f : 317.5f);
        EXPECT_FLOAT_EQ(o.transform.localPosition.y, 40);
        EXPECT_EQ(sl.direction, right ? eng::Slider::Direction::RightToLeft : eng::Slider::Direction::LeftToRight);
    }
}

TEST(StoryHealthBar, FollowsTheHpWithinItsRange) {
    Story s(StoryOptions().pref("Df", 2));
    eng::GameObject* o = s.w.find("HpBar");
    ASSERT_NE(o, nullptr);
    auto* bar = o->get<game::HealthBar>();
    auto* sl = o->get<eng::Slider>();
    EXPECT_EQ(bar->Hp, 15);
    EXPECT_FLOAT_EQ(sl->maxValue, 15);
    struct Case {
        int hp;
        int shown;
    };
    // The debug heal sets 24 even in a 15 HP battle: a full bar, never more.
    for (Case c : {Case{15, 15}, Case{7, 7}, Case{24, 15}, Case{0, 0}, Case{-4, 0}}) {
        s.ctl->Hp = c.hp;
        s.tick();
        EXPECT_EQ(bar->currentValue(), c.shown) << c.hp;
        EXPECT_FLOAT_EQ(sl->value, float(c.shown));
    }
    bar->AdjustCurrentValue(3);
    EXPECT_EQ(bar->currentValue(), 3);
    // A quarter of the logical screen, so the bar did not move.
    EXPECT_EQ(o->get<eng::UIRect>()->size.x, 160);
}

TEST(StoryHealthBar, UnlinkedBarFollowsTheControllerOnCanvas) {
    // The timed arena's way: no link in the scene, the bar takes the HP owner
    // on "Canvas" when it starts and follows that one.
    eng::World w;
    auto& ctl = w.create("Canvas").add<testing_support::FakeController>();
    ctl.Hp = 48;
    eng::GameObject& o = w.create("Bar");
    o.add<eng::UIRect>().size = {200, 12};
    auto& sl = o.add<eng::Slider>();
    auto& bar = o.add<game::HealthBar>();
    bar.slider = sl.ref<eng::Slider>();
    bar.IsArena = true;
    w.tick();
    EXPECT_EQ(bar.Hp, 48);
    EXPECT_EQ(bar.currentValue(), 48);
    EXPECT_FLOAT_EQ(sl.maxValue, 48);
    ctl.Hp = 20;
    w.tick();
    EXPECT_EQ(bar.currentValue(), 20);
    EXPECT_FLOAT_EQ(sl.value, 20);
}

TEST(StoryHealthBar, HpTextFormat) {
    EXPECT_EQ(game::hpText(1, 5, 36), "Хп 5/36");
    EXPECT_EQ(game::hpText(0, 5, 36), "HP 5/36");
    EXPECT_EQ(game::hpText(2, 17, 24), "HP 17/24");
    EXPECT_EQ(game::hpText(1, 1, 15), "Хп 1/15");
}

}  // namespace

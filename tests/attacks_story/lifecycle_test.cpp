#include <gtest/gtest.h>

#include "tests/attacks_story/boss1_fixture.h"

using testing_support::Boss1Scene;

namespace {

// The state dump shows which controller objects a numbered attack took over.
TEST(Boss1Lifecycle, DumpNamesTheObjectsCopiedFromTheController) {
    Boss1Scene s;
    game::Attack* a = s.start("Attack0");
    ASSERT_NE(a, nullptr);
    eng::Json f;
    a->fields(f);
    EXPECT_EQ(f["Canvas"], "Canvas");
    EXPECT_EQ(f["Hurt"], "heart");
    EXPECT_EQ(f["Jostik"], "J1");
    EXPECT_EQ(f["BigPlane"], "BigPlane");
    EXPECT_EQ(f["FDisable"], eng::Json::array({"MenuPanel"}));
    EXPECT_EQ(f["Atk"], true);
    // A copied object that is gone reads as null, not as a stale name.
    ASSERT_TRUE(s.story->FDisable[0]);
    s.w.destroy(*s.story->FDisable[0].get());
    s.w.tick();
    eng::Json g;
    a->fields(g);
    EXPECT_EQ(g["FDisable"], eng::Json::array({nullptr}));
}

// A second-boss attack that ends after a moment, as the exam's stages do.
class Stage : public eng::ComponentT<Stage, game::BossTwoAttack> {
public:
    void StartAttack() override {
        Atk = true;
        invoke("EndAttack", 0.5, [this] { EndAttack(); });
    }
};

TEST(BossTwoLifecycle, TheStageEndsThroughTheHandBackItWasGiven) {
    struct Case {
        bool fromExam;
        int examCalls, menus;
        float multAfter;
    };
    for (Case c : {Case{true, 1, 0, 1.0f}, Case{false, 0, 1, 1.25f}}) {
        SCOPED_TRACE(c.fromExam);
        Boss1Scene s;
        auto& stage = s.host->add<Stage>();
        stage.CapMult = 1.25f;
        stage.FromCap = c.fromExam;
        int examCalls = 0;
        game::AttackContext ctx = s.story->context();
        if (c.fromExam) ctx.handBack = [&examCalls] { ++examCalls; };
        game::launchAttack(stage, ctx);
        s.w.ticks(29);
        EXPECT_TRUE(stage.enabled);
        EXPECT_EQ(examCalls + s.story->menus, 0);
        s.w.ticks(2);
        EXPECT_FALSE(stage.enabled);
        EXPECT_EQ(examCalls, c.examCalls);
        EXPECT_EQ(s.story->menus, c.menus);
        EXPECT_FALSE(stage.FromCap);
        EXPECT_FLOAT_EQ(stage.CapMult, c.multAfter);
        EXPECT_FALSE(stage.isInvoking("EndAttack"));
    }
}

// Every start brings the controller's context of that moment: another stick
// or another menu chosen since is what the next run hides and shows.
TEST(Boss1Lifecycle, EachStartTakesTheContextOfThatStart) {
    Boss1Scene s;
    game::Attack* a = s.start("Attack0");
    ASSERT_NE(a, nullptr);
    a->EndAttack();
    eng::GameObject& other = s.w.create("OtherStick");
    other.setActive(false);
    eng::GameObject& menu2 = s.w.create("SecondMenu");
    s.story->Jostik = other.ref();
    s.story->FDisable = {menu2.ref()};
    s.start("Attack0");
    EXPECT_TRUE(other.activeSelf());
    EXPECT_FALSE(menu2.activeSelf());
    eng::Json f;
    a->fields(f);
    EXPECT_EQ(f["Jostik"], "OtherStick");
    EXPECT_EQ(f["FDisable"], eng::Json::array({"SecondMenu"}));
    EXPECT_EQ(s.story->menus, 1);
}

}  // namespace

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

}  // namespace

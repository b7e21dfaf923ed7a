// The story's turn loop through its phases, as a player walks it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/story/story_fixture.h"

namespace {

using game::StoryPhase;
using story_test::Story;
using story_test::StoryOptions;
using story_test::nameOf;

// Taps every 0.3 seconds until the loop reaches `want`; false after `seconds`.
bool tapUntil(Story& s, StoryPhase want, double seconds) {
    for (int i = 0; i < int(seconds / 0.3); ++i) {
        if (s.ctl->phase() == want) return true;
        s.tap();
        s.run(0.3);
    }
    return s.ctl->phase() == want;
}

TEST(StoryPhases, ATurnGoesMenuBarNarrationAttackMenu) {
    Story s;
    s.run(1);
    std::vector<std::string> seen{nameOf(s.ctl->phase())};
    s.click("FIGHT");
    seen.push_back(nameOf(s.ctl->phase()));
    ASSERT_TRUE(s.until([&] { return s.bar() && s.bar()->transform().position().x <= 322; }, 3));
    s.tap();
    s.run(2.2);  // the hit lands and the boss answers
    seen.push_back(nameOf(s.ctl->phase()));
    EXPECT_TRUE(tapUntil(s, StoryPhase::Attack, 10));
    seen.push_back(nameOf(s.ctl->phase()));
    EXPECT_TRUE(s.until([&] { return s.ctl->phase() == StoryPhase::Menu; }, 5));
    seen.push_back(nameOf(s.ctl->phase()));
    EXPECT_EQ(seen, (std::vector<std::string>{"menu", "bar", "narration", "attack", "menu"}));
}

TEST(StoryPhases, AnActCommandIsNarrationThenTheMenuOrTheBoss) {
    Story s;
    s.run(1);
    s.click("ACT");
    EXPECT_EQ(s.ctl->phase(), StoryPhase::Menu);  // the ACT panel is part of the menu
    s.click("Check");
    EXPECT_EQ(s.ctl->phase(), StoryPhase::Narration);
    // Before any attack the first boss's check leads back to the menu.
    EXPECT_TRUE(tapUntil(s, StoryPhase::Menu, 5));
}

TEST(StoryPhases, TheSecondBossOpensWithItsExchange) {
    Story s(StoryOptions().boss2());
    s.run(0.5);
    EXPECT_EQ(s.ctl->phase(), StoryPhase::Opening);
}

TEST(StoryPhases, DefeatAndEndingOutrankTheRest) {
    {
        Story s;
        s.run(1);
        s.ctl->loseHp(1000);
        EXPECT_EQ(s.ctl->phase(), StoryPhase::Defeat);
    }
    {
        Story s;
        s.run(1);
        s.ctl->winNow();
        EXPECT_EQ(s.ctl->phase(), StoryPhase::Ending);
    }
}

}  // namespace

// Every ending against quick taps: each advancing tap moves the show one step,
// no step is skipped, the last one always loads the next scene, and the
// battle underneath never takes a tap meanwhile.
#include <string>
#include <vector>

#include "game/content.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::FakeAttack;
using story_test::Story;
using story_test::StoryOptions;

enum class How { Boss1Killed, Boss1Spared, Boss2Killed, Boss2Won };

struct Route {
    const char* name;
    How how;
    std::vector<size_t> lines;  // the ending lines typed, in order
    bool title;                 // a title follows them
    std::string scene;          // where the last step goes
    const char* epilogue;       // the epilogue's picture, for the second boss
};

int attackStarts(const Story& s) {
    int n = 0;
    for (auto& c : s.ctl->WavesContr->components())
        if (auto* f = dynamic_cast<FakeAttack*>(c.get())) n += f->starts;
    return n;
}

// Ends the battle the way a player would, up to the moment the ending begins.
void endBattle(Story& s, How how) {
    game::GlobalController& c = *s.ctl;
    switch (how) {
    case How::Boss1Killed:
        c.AttNum = 15;
        s.fightAndHit();
        break;
    case How::Boss1Spared:
        c.CanSpare = true;
        c.description.CTalk = 4;
        s.click("MERCY");
        s.click("Spare");
        break;
    case How::Boss2Killed:
        ASSERT_TRUE(s.reachMenu());
        c.description.BossHp = 1;
        s.fightAndHit();
        // The hit lands when the bar has shown it.
        s.until([&] { return s.ending().enabled; }, 3);
        break;
    case How::Boss2Won: c.winNow(); break;
    }
    ASSERT_TRUE(s.ending().enabled);
}

class EndingTaps : public ::testing::TestWithParam<Route> {};

TEST_P(EndingTaps, QuickTapsPlayEveryStepOnceAndReachTheNextScene) {
    const Route& r = GetParam();
    bool boss2 = r.how == How::Boss2Killed || r.how == How::Boss2Won;
    Story s(boss2 ? StoryOptions().boss2() : StoryOptions());
    const std::string battle = s.w.sceneName();
    const std::vector<std::string> lines = s.phrases().End_Qwotes;
    endBattle(s, r.how);
    if (HasFatalFailure()) return;
    const int turn = s.ctl->AttNum;
    const int starts = attackStarts(s);

    // A tap every five ticks from the very first moment of the ending.
    std::vector<std::string> typed;
    for (int t = 0; t < 40 * 60 && s.w.sceneName() == battle; ++t) {
        const std::string& now = s.ending().ThisStr;
        if (!now.empty() && (typed.empty() || typed.back() != now)) typed.push_back(now);
        ASSERT_EQ(s.ctl->AttNum, turn) << "tick " << t;
        ASSERT_EQ(attackStarts(s), starts) << "tick " << t;
        if (t % 5 == 0) s.tap();
        else s.tick();
    }
    ASSERT_EQ(s.w.sceneName(), r.scene);
    if (r.epilogue) {
        eng::GameObject* bg = s.w.find("EpilogueBg");
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->get<eng::Image>()->sprite, game::sprite(r.epilogue));
    }

    std::vector<std::string> want;
    for (size_t i : r.lines) want.push_back(lines.at(i));
    ASSERT_EQ(typed.size(), want.size() + (r.title ? 1 : 0));
    typed.resize(want.size());
    EXPECT_EQ(typed, want);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnding, EndingTaps,
    ::testing::Values(Route{"Boss1Killed", How::Boss1Killed, {0, 1, 2, 3}, true, "SampleScene", nullptr},
                      Route{"Boss1Spared", How::Boss1Spared, {0, 1, 2, 4}, true, "SampleScene", nullptr},
                      Route{"Boss2Killed", How::Boss2Killed, {5, 6, 7, 8}, false, "Capitan", "cap_end_fishing"},
                      Route{"Boss2Won", How::Boss2Won, {0, 1, 2, 3, 4}, false, "Capitan", "cap_end_salute"}),
    [](const ::testing::TestParamInfo<Route>& i) { return std::string(i.param.name); });

}  // namespace

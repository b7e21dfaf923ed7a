// The second boss's two endings: their steps, voices and slides, the
// achievements they report by difficulty (no trophy is stored), and the
// epilogue they load.
#include <set>

#include "game/frontend/gpgs_ids.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Story;
using story_test::StoryOptions;

const char* kTrophyKeys[] = {"Ez", "Ek", "Eg", "Eb", "Ph", "Pf", "Pnf", "Pnd"};

struct Step {
    std::string text;           // the ending box once the line is complete
    int voice = 0, end = 0;     // FirstSound, SecondSound
    std::set<int> slides;       // active slides
    bool frame = false;         // the second text frame shown
    std::vector<int> sounds;    // played during the step, typing blips aside
};

struct Played {
    std::vector<Step> steps;
    std::string scene;
    std::set<std::string> achievements, trophies;
};

// Ends the battle the given way with numbered ending lines ("E5" is line 5)
// and taps through every step once its line is complete.
Played play(bool good, int df, bool polkovnik) {
    Story s(StoryOptions().boss2().pref("Df", df).with([](game::GlobalController& c) {
        c.NewLine->End_Qwotes_UnCulture = story_test::numbered("E", 9);
    }));
    s.ctl->description.PolkovnikWas = polkovnik;
    if (good) s.ctl->winNow();
    else s.ctl->End1();
    EXPECT_EQ(s.ctl->AttNum, 100500);  // no turn or line uses it
    Played out;
    for (int i = 0; i < 10; ++i) {
        game::takePlayedSounds();
        s.run(4);
        if (s.w.sceneName() != game::kBoss2Scene) break;  // the last step loaded the epilogue
        Step st;
        st.text = s.text("EndText");
        st.voice = s.ending().FirstSound;
        st.end = s.ending().SecondSound;
        for (int k = 0; k < 8; ++k)
            if (s.active("Slide" + std::to_string(k))) st.slides.insert(k);
        st.frame = s.active("EndFrame");
        for (int snd : s.sounds())
            if (snd == 0 || snd == 29) st.sounds.push_back(snd);
        out.steps.push_back(st);
        s.tap();
        s.tick();
    }
    s.run(1.2);
    out.scene = s.w.sceneName();
    for (const char* k : kTrophyKeys)
        if (game::prefs().GetInt(k, 0) != 0) out.trophies.insert(k);
    for (auto& u : game::services().unlocked()) out.achievements.insert(u.id);
    return out;
}

template <size_t N>
void expectSteps(const Played& r, const Step (&want)[N]) {
    for (size_t i = 0; i < N; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.steps[i].text, want[i].text);
        EXPECT_EQ(r.steps[i].voice, want[i].voice);
        EXPECT_EQ(r.steps[i].end, want[i].end);
        EXPECT_EQ(r.steps[i].slides, want[i].slides);
        EXPECT_EQ(r.steps[i].frame, want[i].frame);
        EXPECT_EQ(r.steps[i].sounds, want[i].sounds);
    }
}

TEST(Boss2Ending, GoodSequenceStepsSlidesAndVoices) {
    Played r = play(true, 1, true);
    // Five steps with a line; the sixth loads the epilogue.
    ASSERT_EQ(r.steps.size(), 5u);
    const Step want[] = {{"E0", 28, 27, {0, 5}, true, {}},
                         {"E1", 28, 27, {0, 5, 6}, true, {}},
                         {"E2", 28, 27, {0, 5, 6}, true, {}},
                         {"E3", 28, 27, {0, 5, 6, 7}, true, {}},
                         {"E4", 14, 7, {0, 5, 6, 7}, true, {}}};
    expectSteps(r, want);
    EXPECT_EQ(r.scene, "Capitan");
}

TEST(Boss2Ending, BadSequenceStepsSlidesAndVoices) {
    Played r = play(false, 1, true);
    ASSERT_EQ(r.steps.size(), 4u);
    const Step want[] = {{"E5", 30, 30, {0, 1}, true, {29}},
                         {"E6", 23, 24, {0, 1, 2}, true, {}},
                         {"E7", 30, 30, {0, 1, 2, 3}, true, {}},
                         {"E8", 31, 31, {0, 1, 2, 3, 4}, true, {}}};
    expectSteps(r, want);
    EXPECT_EQ(r.scene, "Capitan");
}

TEST(Boss2Ending, AchievementsByDifficultyAndNoTrophy) {
    using namespace game::GPGSIds;
    struct Case {
        bool good;
        int df;
        bool polkovnik;
        std::set<std::string> achievements;
    };
    const Case cases[] = {
        {true, 0, false, {}},
        {true, 1, false, {achievement_brain}},
        {true, 2, true, {achievement_brain}},
        {false, 0, false, {}},
        {false, 1, false, {achievement_retirement, achievement_parade_canceled}},
        {false, 2, false, {achievement_retirement, achievement_parade_canceled}},
        // The colonel had come out: the parade still takes place.
        {false, 1, true, {achievement_retirement}},
        {false, 2, true, {achievement_retirement}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "good " << c.good << " Df " << c.df << " colonel " << c.polkovnik);
        Played r = play(c.good, c.df, c.polkovnik);
        EXPECT_EQ(r.achievements, c.achievements);
        EXPECT_TRUE(r.trophies.empty());
        EXPECT_EQ(r.scene, "Capitan");
    }
}

// The real lines in every variant: each step types a line of its own.
TEST(Boss2Ending, EveryVariantHasItsNineLines) {
    for (int rus : {0, 1})
        for (int cul : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "Rus " << rus << " CulM " << cul);
            Story s(StoryOptions().boss2().pref("Rus", rus).pref("CulM", cul));
            const auto& end = s.phrases().End_Qwotes;
            ASSERT_EQ(end.size(), 9u);
            std::set<std::string> distinct(end.begin(), end.end());
            EXPECT_EQ(distinct.size(), 9u);
            for (const std::string& l : end) EXPECT_FALSE(l.empty());
        }
}

}  // namespace

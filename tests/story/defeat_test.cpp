// HP changes, the defeat screen and its video offer, and the ways out.
#include <algorithm>
#include <climits>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Story;
using story_test::StoryOptions;

bool logged(const std::string& line) {
    for (const std::string& l : eng::debugLog().lines())
        if (l == line) return true;
    return false;
}

TEST(StoryHp, ChangesAreClampedAndShown) {
    struct Case {
        int df, hp;
        int shown;
        bool defeat;
    };
    for (Case c : {Case{0, 44, 36, false}, Case{0, 17, 17, false}, Case{1, -1, 1, true}, Case{2, 0, 1, true},
                   Case{1, 1, 1, false}}) {
        SCOPED_TRACE(c.hp);
        Story s(StoryOptions().pref("Df", c.df));
        s.ctl->Hp = c.hp;
        s.ctl->HpChanged();
        EXPECT_EQ(s.ctl->Hp, c.shown);
        EXPECT_EQ(s.text("HpScore"), "Хп " + std::to_string(c.shown) + "/" + std::to_string(s.ctl->HpMax));
        EXPECT_EQ(s.ctl->IsGameOver, c.defeat);
    }
    Story en(StoryOptions().pref("Rus", 0));
    en.ctl->Hp = 5;
    en.ctl->HpChanged();
    EXPECT_EQ(en.text("HpScore"), "HP 5/36");
}

TEST(StoryDefeat, HitBelowZeroShowsTheDefeatScreen) {
    Story s(StoryOptions().pref("Df", 2));
    s.ctl->AttNum = 0;
    s.ctl->BattlePhase();  // a running attack is not stopped by a defeat
    s.w.find("Canvas")->get<eng::AudioSource>()->play();
    s.ctl->Hp = 2;
    s.ctl->Hp -= 3;
    s.ctl->HpChanged();
    EXPECT_TRUE(s.active("GameOver"));
    EXPECT_TRUE(s.ctl->IsGameOver);
    EXPECT_TRUE(s.ctl->StopQwote);
    EXPECT_EQ(s.text("HpScore"), "Хп 1/15");
    EXPECT_EQ(s.ctl->Qwote->name(), "NewQwote");
    EXPECT_FALSE(s.active("Panel"));
    EXPECT_FALSE(s.active("J1"));
    EXPECT_FALSE(s.w.find("Canvas")->get<eng::AudioSource>()->isPlaying());
    s.run(3);
    const std::string line = s.text("NewQwote");
    const auto& notes = s.ctl->DeathNote;
    EXPECT_NE(std::find(notes.begin(), notes.end(), line), notes.end()) << line;
    // The attack ends behind the screen and opens the menu without its line.
    EXPECT_TRUE(s.ctl->isMenu());
    EXPECT_EQ(s.text("NewQwote"), line);
}

TEST(StoryDefeat, EnglishReplacesEveryLine) {
    Story ru;
    Story en(StoryOptions().pref("Rus", 0));
    ASSERT_GE(ru.ctl->DeathNote.size(), 5u);
    ASSERT_EQ(en.ctl->DeathNote.size(), ru.ctl->DeathNote.size());
    for (size_t i = 0; i < ru.ctl->DeathNote.size(); ++i) {
        EXPECT_EQ(en.ctl->DeathNote[i], en.phrases().EngDeathNote[i]);
        EXPECT_NE(en.ctl->DeathNote[i], ru.ctl->DeathNote[i]);
    }
}

struct TapCase {
    std::string provider;
    bool noAds;
    int startDc;
    std::vector<int> dcAfterEachTap;
    int videos;
    int notReadyLines;
};

TEST(StoryDefeat, EveryThirdTapOffersAVideo) {
    const TapCase cases[] = {
        {"intermission", false, 0, {1, 2, -1, 0, 1, 2, -1}, 2, 0},
        {"none", false, 0, {1, 2, 3, 4, 5}, 0, 3},
        {"intermission", true, 0, {1, 2, 3, 4}, 0, 0},
        {"intermission", false, 2, {-1, 0}, 1, 0},
        // A stored maximum stays there instead of overflowing; a value below -1 counts from 0.
        {"intermission", true, INT_MAX, {INT_MAX, INT_MAX}, 0, 0},
        {"none", false, INT_MAX, {INT_MAX, INT_MAX}, 0, 2},
        {"intermission", true, -5, {1, 2}, 0, 0},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.provider + (c.noAds ? " no ads" : ""));
        Story s(StoryOptions().pref("DC", c.startDc).provider(c.provider).with([&](game::GlobalController& g) {
            g.NoAds = c.noAds;
        }));
        s.w.setTimeScale(1);
        int shownBefore = game::ads().shown();
        s.ctl->Hp = 0;
        s.ctl->HpChanged();
        std::vector<int> dc;
        for (size_t i = 0; i < c.dcAfterEachTap.size(); ++i) {
            s.tap();
            dc.push_back(game::prefs().GetInt("DC", 99));
            // The video covers the game until it ends; taps do not reach the battle meanwhile.
            s.until([&] { return !s.active("Intermission"); }, 6);
            s.tick(3);
        }
        EXPECT_EQ(dc, c.dcAfterEachTap);
        EXPECT_EQ(game::ads().shown() - shownBefore, c.videos);
        if (c.videos) {
            EXPECT_EQ(game::ads().lastPlacement(), "video");
        }
        int lines = 0;
        for (const std::string& l : eng::debugLog().lines()) lines += l == game::kVideoNotReady;
        EXPECT_EQ(lines, c.notReadyLines);
    }
}

TEST(StoryDefeat, TapsBeforeADefeatCountNothing) {
    Story s;
    for (int i = 0; i < 4; ++i) s.tapTwice();
    EXPECT_EQ(game::prefs().GetInt("DC", 99), 99);
    EXPECT_FALSE(logged(game::kVideoNotReady));
}

TEST(StoryDefeat, AfterTheDefeatNothingHurtsAndTheLineIsTypedOnce) {
    Story s(StoryOptions().with([](game::GlobalController& g) { g.DeathNote = {"* one two three"}; }));
    s.ctl->AttNum = 0;
    s.ctl->BattlePhase();
    game::takePlayedSounds();
    s.ctl->Hp = 0;
    s.ctl->HpChanged();
    EXPECT_FALSE(s.active("heart")) << "the heart is gone, so nothing left flying can hit it";
    s.tick(5);
    s.ctl->Hp -= 2;  // a hit that was already on its way
    s.ctl->HpChanged();
    EXPECT_EQ(s.ctl->Hp, 1);
    EXPECT_EQ(s.text("HpScore"), "Хп 1/36");
    s.run(3);
    EXPECT_EQ(s.text("NewQwote"), "* one two three");
    // 15 characters: the voice for the first 14 steps, the end sound for the last two.
    EXPECT_EQ(s.count(14), 14) << "one line, typed once to its end";
    EXPECT_EQ(s.count(7), 2);
}

TEST(StoryDefeat, TheDefeatBoxShowsOnlyTheDefeatLine) {
    // The boss spoke during the attack (its text state still set) when the
    // defeat came; taps on the defeat screen must not pull its line across.
    Story s(StoryOptions().length(10).with([](game::GlobalController& g) { g.DeathNote = {"* gone"}; }));
    s.ctl->AttNum = 4;
    s.ctl->BattlePhase();
    s.ctl->SpecQwote("B attack line");
    s.run(1);
    ASSERT_TRUE(s.ctl->IsText);
    s.ctl->Hp = 0;
    s.ctl->HpChanged();
    for (int i = 0; i < 4; ++i) {
        s.tap();
        s.tick(10);
        EXPECT_EQ(s.text("NewQwote").rfind("B attack", 0), std::string::npos) << s.text("NewQwote");
    }
    // The attack ends behind the screen and opens the menu there.
    game::Attack* a = s.attack("Attack5");
    ASSERT_TRUE(a->enabled);
    ASSERT_TRUE(s.until([&] { return !a->enabled; }, 30)) << "the attack never handed back";
    s.tap();
    s.tick(3);
    EXPECT_EQ(s.text("NewQwote"), "* gone");
    for (auto& b : s.ctl->Butons)
        EXPECT_FALSE(b->interactable) << b->gameObject().name() << ": the commands stay shut behind the screen";
    EXPECT_EQ(s.ctl->AttNum, 4) << "taps on the defeat screen never move the turn on";
}

TEST(StoryDefeat, ButtonsLeaveTheBattleAtNormalSpeed) {
    {
        Story s(StoryOptions().pref("DC", 2));
        EXPECT_FLOAT_EQ(s.w.timeScale(), 0.85f);
        s.ctl->Hp = 0;
        s.ctl->HpChanged();
        s.click("Restart");  // the press is the button's alone: no tap toward the video
        EXPECT_EQ(game::prefs().GetInt("DC", 99), 2);
        EXPECT_EQ(s.w.sceneName(), "Vurdalak");
        EXPECT_FLOAT_EQ(s.w.timeScale(), 1) << "left at normal speed";
        s.tick();
        EXPECT_FALSE(s.ctl->IsGameOver);  // built again
        EXPECT_FLOAT_EQ(s.w.timeScale(), 0.85f) << "\"DC\" still 2: the new battle runs slowed";
        s.w.setTimeScale(1);
    }
    Story s(StoryOptions().pref("DC", 2));
    s.ctl->ToMenu();
    s.tick();
    EXPECT_EQ(s.w.sceneName(), "SampleScene");
    EXPECT_FLOAT_EQ(s.w.timeScale(), 1);
}

TEST(StoryEnd1, EndsTheBossAndStartsTheEnding) {
    Story s;
    s.w.find("Canvas")->get<eng::AudioSource>()->play();
    game::takePlayedSounds();
    s.ctl->End1();
    EXPECT_TRUE(s.w.find("Vurdal0")->get<eng::Animator>()->getBool("IsEnd"));
    EXPECT_FALSE(s.w.find("Canvas")->get<eng::AudioSource>()->isPlaying());
    EXPECT_FALSE(s.active("Panel"));
    EXPECT_FALSE(s.active("Qwote"));
    EXPECT_EQ(s.sounds(), std::vector<int>{0});
    EXPECT_TRUE(s.ending().enabled);
    EXPECT_EQ(s.ctl->AttNum, -1);
    // The commands stay shut under the ending, also when an attack hands back after it.
    for (int round = 0; round < 2; ++round) {
        for (auto& b : s.ctl->Butons) EXPECT_FALSE(b->interactable) << b->gameObject().name() << round;
        s.ctl->MainMenu();
    }

    Story cap(StoryOptions().with([](game::GlobalController& g) { g.setBoss(game::boss2Description()); }));
    cap.ctl->End1();
    EXPECT_EQ(cap.ctl->AttNum, 100500);
}

}  // namespace

// The first boss's two endings: their steps, titles, trophies and achievements
// by difficulty, and the scene they load.
#include <algorithm>
#include <set>

#include "game/frontend/gpgs_ids.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Story;
using story_test::StoryOptions;

// Beast and Rat both end through End1 and differ in CanSpare; Bro and Dummy both end through
// Spared and differ in CTalk, 4 against 5.
enum class Route { Beast, Rat, Bro, Dummy };

struct Outcome {
    // The index is the step number, so texts[7] is the title.
    std::vector<std::string> texts;  // what the ending box showed at each step
    std::set<std::string> trophies;
    std::set<std::string> achievements;
    std::string scene;
};

const char* kTrophyKeys[] = {"Ez", "Ek", "Eg", "Eb", "Ph", "Pf", "Pnf", "Pnd"};

// Sets the battle up as the route would have left it, ends it, and taps
// through every step once its line is complete.
Outcome play(Route r, int df, int meal, bool fullHp, int rus = -1) {
    StoryOptions o;
    o.prefs = {{"Df", df}};
    // A negative rus leaves the language preference unset, so the battle starts in its default
    // language.
    if (rus >= 0) o.prefs.push_back({"Rus", rus});
    Story s(o);
    s.ctl->CountMeal = meal;
    // Three HP short is enough to lose Pnd, the trophy that the table below grants to the beast
    // ending only at full HP.
    if (!fullHp) s.ctl->Hp = s.ctl->HpMax - 3;
    if (r == Route::Beast || r == Route::Rat) {
        s.ctl->CanSpare = r == Route::Rat;
        s.ctl->End1();
    } else {
        s.ctl->CanSpare = true;
        s.ctl->description.CTalk = r == Route::Bro ? 4 : 5;
        s.ctl->Spared();
    }
    Outcome out;
    // Nine passes are expected. The tap after step 7 loads the next scene about a second later,
    // inside the ninth pass's run, so the ninth text is read after the battle is gone. The limit
    // of 12 leaves room for surplus steps to show up in the count and ends the loop if the scene
    // never changes.
    for (int step = 0; step < 12 && s.w.sceneName() == "Vurdalak"; ++step) {
        s.run(8);  // long enough for the longest line in either language
        out.texts.push_back(s.text("EndText"));
        s.tap();
        s.tick();
    }
    // Longer than the one-second wait before a step, so a scene change still pending from the last
    // tap is done before the name is read.
    s.run(1.2);
    out.scene = s.w.sceneName();
    for (const char* k : kTrophyKeys)
        if (game::prefs().GetInt(k, 0) == 1) out.trophies.insert(k);
    for (auto& u : game::services().unlocked()) out.achievements.insert(u.id);
    return out;
}

TEST(StoryEnding, TitlesTrophiesAndAchievementsByDifficulty) {
    using namespace game::GPGSIds;
    struct Case {
        Route route;
        int df, meal;
        bool fullHp;
        std::string title;
        std::set<std::string> trophies, achievements;
    };
    const std::string beast = "* Ending of the beast", rat = "* Ending of the rat", bro = "* Ending of the bro",
                      dummy = "* Ending of the dummy";
    // On difficulty 1 and 2 the beast ending gives Ez; Ph needs difficulty 2, Pf comes with 2 or 4
    // meals but not 0, Pnf with 4, and Pnd with full HP. So difficulty 2 with 2 meals and HP
    // missing gives Ez, Ph and Pf. The other routes give one trophy each, whatever the difficulty
    // above 0.
    const Case cases[] = {
        {Route::Beast, 0, 5, true, beast, {}, {}},
        {Route::Beast, 1, 4, false, beast, {"Ez", "Pf", "Pnf"},
         {achievement_beast_not_human, achievement_xl_too_many, achievement_look_how_i_can}},
        {Route::Beast, 2, 4, true, beast, {"Ez", "Ph", "Pf", "Pnf", "Pnd"},
         {achievement_beast_not_human, achievement_buyvol, achievement_xl_too_many, achievement_look_how_i_can}},
        {Route::Beast, 1, 0, true, beast, {"Ez", "Pnd"}, {achievement_beast_not_human}},
        {Route::Beast, 2, 2, false, beast, {"Ez", "Ph", "Pf"},
         {achievement_beast_not_human, achievement_buyvol, achievement_xl_too_many}},
        {Route::Rat, 0, 4, true, rat, {}, {}},
        {Route::Rat, 1, 4, true, rat, {"Ek"}, {achievement_rat}},
        {Route::Rat, 2, 4, true, rat, {"Ek"}, {achievement_rat}},
        {Route::Bro, 0, 5, true, bro, {}, {}},
        {Route::Bro, 1, 4, true, bro, {"Eb"}, {achievement_bratok}},
        {Route::Bro, 2, 4, false, bro, {"Eb"}, {achievement_bratok}},
        {Route::Dummy, 0, 5, true, dummy, {}, {}},
        {Route::Dummy, 1, 3, true, dummy, {"Eg"}, {achievement_fufel}},
        {Route::Dummy, 2, 4, true, dummy, {"Eg"}, {achievement_fufel}},
        // A difficulty outside 0 to 2 reads as 0: the easy battle's HP, and no trophies for it.
        {Route::Beast, 99, 4, true, beast, {}, {}},
        {Route::Rat, -1, 4, true, rat, {}, {}},
        {Route::Bro, 3, 4, true, bro, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " on difficulty " + std::to_string(c.df));
        // The last argument picks English, the language of the titles above.
        Outcome o = play(c.route, c.df, c.meal, c.fullHp, 0);
        // Must stop the test on failure, because texts[7] is read next.
        ASSERT_EQ(o.texts.size(), 9u);  // steps 0 to 8
        EXPECT_EQ(o.texts[7], c.title);
        EXPECT_EQ(o.trophies, c.trophies);
        EXPECT_EQ(o.achievements, c.achievements);
        EXPECT_EQ(o.scene, "SampleScene");
    }
}

TEST(StoryEnding, RussianTitles) {
    // Titles are compared exactly, so the trailing spaces and the comma in the third one are part
    // of what is expected.
    EXPECT_EQ(play(Route::Beast, 1, 4, true, 1).texts[7], "*Концовка зверя ");
    EXPECT_EQ(play(Route::Rat, 1, 4, true, 1).texts[7], "*Концовка крысы ");
    EXPECT_EQ(play(Route::Bro, 1, 4, true, 1).texts[7], "*Концовка , братка  ");
    EXPECT_EQ(play(Route::Dummy, 1, 4, true, 1).texts[7], "*Концовка фуфела  ");
}

TEST(StoryEnding, KilledSequenceShowsItsSlidesAndLines) {
    Story s;
    const auto& lines = s.phrases().End_Qwotes;
    ASSERT_GE(lines.size(), 5u);
    s.ctl->End1();
    s.run(0.5);
    EXPECT_FALSE(s.active("Slide3"));  // the first step waits a second
    EXPECT_FALSE(s.active("J1"));
    s.run(5);
    EXPECT_TRUE(s.active("Slide3") && s.active("Slide0") && s.active("Slide7") && s.active("EndText"));
    EXPECT_EQ(s.text("EndText"), lines[0]);
    // FirstSound is the voice heard while a line is typed and SecondSound the one at its end.
    EXPECT_EQ(s.ending().FirstSound, 26);
    EXPECT_EQ(s.ending().SecondSound, 25);
    s.tap();
    s.run(5);
    EXPECT_EQ(s.text("EndText"), lines[1]);
    s.tap();
    s.run(5);
    EXPECT_EQ(s.text("EndText"), lines[2]);
    EXPECT_EQ(s.ending().FirstSound, 23);
    s.tap();
    // Drops the voices and the sound 0 that End1 played, so the exact list below holds only what
    // this step plays.
    game::takePlayedSounds();
    // Just over the second that a step waits after its tap.
    s.run(1.1);  // the pictures: one tap each
    EXPECT_TRUE(s.active("Slide4"));
    EXPECT_FALSE(s.active("Slide0") || s.active("EndText"));
    EXPECT_EQ(s.sounds(), std::vector<int>{12});
    s.tap();
    s.run(1.1);
    EXPECT_TRUE(s.active("Slide5"));
    s.tap();
    s.run(1.1);
    EXPECT_TRUE(s.active("Slide6"));
    EXPECT_EQ(s.count(0), 1);
    s.tap();
    s.run(5);
    EXPECT_FALSE(s.active("Slide4") || s.active("Slide5") || s.active("Slide6"));
    EXPECT_TRUE(s.active("Slide2"));
    EXPECT_EQ(s.text("EndText"), lines[3]);
    s.tap();
    s.run(3);
    EXPECT_TRUE(s.active("Slide1"));
    EXPECT_FALSE(s.active("Slide2"));
    EXPECT_EQ(s.ending().FirstSound, 14);
    s.tap();
    // The two runs bracket the one-second wait: still in the battle after 0.9, gone after 1.1.
    s.run(0.9);
    EXPECT_EQ(s.w.sceneName(), "Vurdalak");
    s.run(0.2);
    EXPECT_EQ(s.w.sceneName(), "SampleScene");
}

TEST(StoryEnding, SparedSequenceLetsTheBossSpeak) {
    Story s;
    const auto& lines = s.phrases().End_Qwotes;
    s.ctl->CanSpare = true;
    s.ctl->description.CTalk = 4;
    s.ctl->Spared();
    s.run(5);
    EXPECT_TRUE(s.active("Slide8"));
    // Three taps lead to step 3. On the killed route that is the picture Slide4; here the boss's
    // own line is typed, with voice 14 and end sound 7 instead of the first line's 26 and 25.
    for (int i = 0; i < 3; ++i) {
        s.tap();
        s.run(5);
    }
    EXPECT_FALSE(s.active("Slide8"));
    EXPECT_TRUE(s.active("Slide9"));
    EXPECT_EQ(s.text("EndText"), lines[4]);
    EXPECT_EQ(s.ending().FirstSound, 14);
    EXPECT_EQ(s.ending().SecondSound, 7);
}

TEST(StoryEnding, TheTapThatKillsTheBossDoesNotReachTheEnding) {
    Story s;
    const std::string first = s.phrases().End_Qwotes.at(0);
    // The line must be long enough to be caught half typed below.
    ASSERT_GT(first.size(), 4u);
    // With AttNum at 15 the next hit is the killing one.
    s.ctl->AttNum = 15;
    s.fightAndHit();  // the tap on the bar kills the boss
    ASSERT_EQ(s.ctl->AttNum, 16);
    ASSERT_TRUE(s.ending().enabled);
    game::takePlayedSounds();
    // The first line is typed with its voice, as if no tap had come.
    ASSERT_TRUE(s.until([&] { return s.active("EndText") && !s.text("EndText").empty(); }, 2));
    const std::string shown = s.text("EndText");
    // Shorter than the whole line and equal to its beginning: typing is still under way, so the
    // killing tap has not completed it.
    EXPECT_LT(shown.size(), first.size());
    EXPECT_EQ(first.compare(0, shown.size(), shown), 0) << shown;
    s.run(0.3);
    EXPECT_GT(s.count(26), 0);
    s.run(5);
    EXPECT_EQ(s.text("EndText"), first);
    // The end sound is heard once, after the last character.
    EXPECT_EQ(s.count(25), 1);
}

TEST(StoryEnding, TapsWhileAStepWaitsDoNotAdvanceAgain) {
    Story s;
    s.ctl->End1();
    // The three taps leave steps 0, 1 and 2 in turn; the last one only starts the wait for step 3.
    for (int i = 0; i < 3; ++i) {
        s.run(5);
        s.tap();
    }
    // Step 3 is scheduled; two more taps come before it runs.
    s.tick(3);
    s.tap();
    s.tick(3);
    s.tap();
    game::takePlayedSounds();
    s.run(1.5);
    // Had the two early taps counted, cout would be 5. Sound 12 belongs to step 3, so hearing it
    // once below shows that the step was not run again either.
    EXPECT_EQ(s.ending().cout, 3);
    EXPECT_TRUE(s.active("Slide4"));  // step 3 ran, once
    EXPECT_FALSE(s.active("Slide5"));
    EXPECT_EQ(s.count(12), 1);
    // Its picture moves on at the next tap, to step 4.
    s.tap();
    s.run(1.5);
    EXPECT_EQ(s.ending().cout, 4);
    EXPECT_TRUE(s.active("Slide5"));
}

}  // namespace

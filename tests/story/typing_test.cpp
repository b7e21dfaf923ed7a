// The four typing routines of the story battle: what each shows step by step,
// which blips it plays, and when the text counts as complete.
#include "tests/story/story_fixture.h"
#include "game/text.h"

namespace {

using story_test::Story;
using story_test::StoryOptions;

// Every distinct text `name` shows from now until `seconds` have passed.
std::vector<std::string> watch(Story& s, const std::string& name, double seconds) {
    // The text already on screen is the first entry, so a routine that starts from an empty line
    // yields "" before any tick.
    std::vector<std::string> seen{s.text(name)};
    // Time runs at 60 ticks a second, so 1.5 seconds is 90 ticks.
    for (int i = 0; i < int(seconds * 60); ++i) {
        s.tick();
        // Only a change from the previous text is recorded, so a text that comes back later would
        // appear again.
        if (s.text(name) != seen.back()) seen.push_back(s.text(name));
    }
    return seen;
}

// Both ends count: "ab" with upTo 1 gives "" and "a". Lengths are in UTF-16 units, so a Cyrillic
// letter is one step although it takes two bytes in UTF-8.
std::vector<std::string> prefixes(const std::string& t, int upTo) {
    std::vector<std::string> out;
    for (int k = 0; k <= upTo; ++k) out.push_back(game::utf16Prefix(t, k));
    return out;
}

TEST(StoryTyping, NarrationStopsOneShortAndWaitsForOneTap) {
    for (std::string line : {"ab", "0123456789", "абв "}) {
        SCOPED_TRACE(line);
        Story s(StoryOptions().with([&](game::GlobalController& c) { c.NewLine->Act_Qwotes_UnCulture = {line}; }));
        s.ctl->ACT();
        // ACT may have made sounds of its own; dropping them leaves just the typing blips to
        // compare.
        game::takePlayedSounds();
        s.ctl->actCommand("Check");
        int len = game::utf16Length(line);
        std::vector<std::string> seen = watch(s, "Qwote", 1.5);
        // The last character is never typed: "ab" shows "" and "a", then counts as complete.
        EXPECT_EQ(seen, prefixes(line, len - 1));
        // The empty step blips too, so there are as many blips as characters although one
        // character fewer is shown.
        EXPECT_EQ(s.sounds(), std::vector<int>(size_t(len), 2));
        EXPECT_EQ(s.ctl->couter, 1);
        EXPECT_TRUE(s.ctl->IsText);
        EXPECT_TRUE(s.ctl->ACTS);
        // Complete already: one tap moves on, back to the menu before the boss's turns.
        s.tap();
        EXPECT_TRUE(s.ctl->isMenu());
        EXPECT_EQ(s.ctl->couter, 0);
    }
}

// Two taps have different jobs here. The first, in mid-typing, stops the routine and shows the
// whole line, including the last character that typing alone leaves out; the second returns to the
// menu.
TEST(StoryTyping, TapOnANarrationCompletesItAndTheNextOneAdvances) {
    const std::string line = "* Вы здороваетесь. ";
    Story s(StoryOptions().with([&](game::GlobalController& c) { c.NewLine->Act_Qwotes_UnCulture = {line}; }));
    s.ctl->ACT();
    s.ctl->actCommand("Check");
    s.tick(9);  // three characters typed
    EXPECT_EQ(s.text("Qwote"), game::utf16Prefix(line, 3));
    s.tap();
    EXPECT_EQ(s.text("Qwote"), line);
    // A tap that completes the line leaves couter at 1, just as typing to the end does.
    EXPECT_EQ(s.ctl->couter, 1);
    s.run(1.5);
    EXPECT_EQ(s.text("Qwote"), line);  // the routine stopped, nothing retypes it
    EXPECT_FALSE(s.ctl->isMenu());
    s.tap();
    EXPECT_TRUE(s.ctl->isMenu());
}

TEST(StoryTyping, BossLineBlipsTheVoiceThenTheEndAndShowsItWhole) {
    for (std::string line : {"ab", "abcd", "Привет"}) {
        SCOPED_TRACE(line);
        Story s(StoryOptions().with([&](game::GlobalController& c) {
            c.NewLine->UnCulture_Phrase = story_test::numbered("B", 25);
            // Turn 0 speaks phrase 1, since the index is the attack number plus one.
            c.NewLine->UnCulture_Phrase[1] = line;
        }));
        s.ctl->AttNum = 0;
        game::takePlayedSounds();
        s.ctl->DIO();
        EXPECT_TRUE(s.active("Dialog"));
        int len = game::utf16Length(line);
        std::vector<std::string> seen = watch(s, "DialogText", 1.5);
        // Unlike a narration, the boss's line ends whole: "ab" shows "", "a" and "ab".
        std::vector<std::string> want = prefixes(line, len - 1);
        want.push_back(line);
        EXPECT_EQ(seen, want);
        // Sound 14 plays for the steps before the last and 7 for the last: "abcd" gives 14, 14,
        // 14, 7.
        std::vector<int> blips(size_t(len - 1), 14);
        blips.push_back(7);
        EXPECT_EQ(s.sounds(), blips);
        EXPECT_EQ(s.ctl->couter, 1);
        EXPECT_FALSE(s.ctl->TwoStrings);
    }
}

TEST(StoryTyping, TwoPartLineKeepsItsSecondPartForTheAdvance) {
    Story s(StoryOptions().with([](game::GlobalController& c) {
        c.NewLine->UnCulture_Phrase = story_test::numbered("B", 25);
        // Attack number -1 speaks phrase 0, with phrase 20 as its second part.
        c.NewLine->UnCulture_Phrase[0] = "abc";
    }));
    game::takePlayedSounds();
    s.ctl->setPhase(game::StoryPhase::Narration);
    s.ctl->DIO();  // attack number -1: the opening exchange
    EXPECT_TRUE(s.ctl->TwoStrings);
    EXPECT_EQ(s.ctl->SecondStr, "B20");
    s.run(1);
    EXPECT_EQ(s.text("DialogText"), "abc");
    EXPECT_EQ(s.sounds(), (std::vector<int>{14, 14, 7}));
    s.tap();  // complete already: this one advances to the second part
    EXPECT_FALSE(s.ctl->TwoStrings);
    s.run(1);
    EXPECT_EQ(s.text("DialogText"), "B20");
    // Showing the second part does not change the attack number; the tap after it does.
    EXPECT_EQ(s.ctl->AttNum, -1);
    s.tap();
    EXPECT_EQ(s.ctl->AttNum, 0);  // the attack of turn 0 starts
    EXPECT_EQ(s.attack("Attack3")->starts, 1);
}

// A line spoken during an attack must not disturb it: it makes no sound, leaves couter at 0, and
// even repeated double taps neither close the dialog nor move AttNum.
TEST(StoryTyping, LineDuringAnAttackIsSilentAndTapsNeverAdvanceIt) {
    Story s;
    s.ctl->AttNum = 0;
    s.ctl->BattlePhase();
    s.tick();
    game::takePlayedSounds();
    s.ctl->SpecQwote("abcd");
    std::vector<std::string> seen = watch(s, "DialogText", 0.5);
    EXPECT_EQ(seen.back(), "abcd");
    EXPECT_EQ(seen.size(), 5u);  // "", a, ab, abc, abcd: shown whole by the step with k = L
    EXPECT_TRUE(s.sounds().empty());
    EXPECT_EQ(s.ctl->couter, 0);
    for (int i = 0; i < 4; ++i) s.tapTwice();
    EXPECT_EQ(s.ctl->AttNum, 0);
    EXPECT_TRUE(s.active("Dialog"));
    EXPECT_TRUE(s.ctl->FromAtack);
}

// This routine takes one step more than the line has characters, and each step blips. The last two
// play 7 and those before play 14: "abc" gives 14, 14, 7, 7, while a single space has only the two
// closing ones.
TEST(StoryTyping, PlainRoutineTypesTheDefeatLineWithTheDefeatPair) {
    struct Case {
        std::string line;
        std::vector<std::string> seen;
        std::vector<int> blips;
    };
    const Case cases[] = {{"abc", {"", "a", "ab", "abc"}, {14, 14, 7, 7}},
                          {" ", {"", " "}, {7, 7}},
                          {"ёж", {"", "ё", "ёж"}, {14, 7, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Story s(StoryOptions().with([&](game::GlobalController& g) { g.DeathNote = {c.line}; }));
        s.ctl->Hp = 0;
        game::takePlayedSounds();
        // Setting Hp alone starts nothing; HpChanged is what reacts to the zero and begins the
        // defeat line.
        s.ctl->HpChanged();
        EXPECT_EQ(watch(s, "NewQwote", 0.6), c.seen);
        std::vector<int> played = s.sounds();
        EXPECT_EQ(played, c.blips);
    }
}

TEST(StoryTyping, MenuLineIsTypedWithTheMenuPair) {
    Story s(StoryOptions().with([](game::GlobalController& c) { c.NewLine->Qwotes_UnCulture = {"* ab"}; }));
    game::takePlayedSounds();
    s.ctl->MainMenu();
    s.run(0.5);
    EXPECT_EQ(s.text("Qwote"), "* ab");
    // Four characters make five blips, because the empty first step sounds as well, and the last
    // step uses the same sound as the others.
    EXPECT_EQ(s.sounds(), std::vector<int>(5, 2));
    EXPECT_FALSE(s.ctl->IsText);  // the menu line sets no flag
}

TEST(StoryTyping, PrefixCountsSixteenBitUnitsAndKeepsPairsWhole) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \x80 escape.
    const std::string s = "a\xF0\x9F\x98\x80" "b";  // a, one character outside the basic plane, b
    EXPECT_EQ(game::utf16Length(s), 4);
    EXPECT_EQ(game::utf16Prefix(s, 1), "a");
    // Two units would cut the surrogate pair in half, so the prefix falls back to "a"; three units
    // take the pair whole.
    EXPECT_EQ(game::utf16Prefix(s, 2), "a");
    EXPECT_EQ(game::utf16Prefix(s, 3), "a\xF0\x9F\x98\x80");
    // A count past the end gives the whole string.
    EXPECT_EQ(game::utf16Prefix(s, 9), s);
    EXPECT_EQ(game::utf16Length("Хп"), 2);
    EXPECT_EQ(game::utf16Prefix("Хп 5", 1), "Х");
}

}  // namespace

namespace {

// The boss line of each turn: the first part, and the second one ("-" for a
// one-part line, "=" for a second part left as it was; "" first speaks nothing).
struct LineRow {
    int att;
    const char* first;
    const char* second;
};

// One Story serves all the rows, so each row first puts back the state that DIO may have changed
// for the row before.
void expectLines(bool capitan, const std::vector<LineRow>& rows) {
    Story s(StoryOptions().with([capitan](game::GlobalController& c) {
        if (capitan) c.setBoss(game::boss2Description());
        // Numbered phrases name their own index, so a wrong pick shows up in the failure message;
        // 26 of them reach B25, which the second boss uses.
        c.NewLine->UnCulture_Phrase = story_test::numbered("B", 26);
    }));
    for (const LineRow& r : rows) {
        SCOPED_TRACE(r.att);
        s.ctl->AttNum = r.att;
        // "before" and "kept" are markers: if one survives DIO, that string was not written.
        s.ctl->ThisStr = "before";
        s.ctl->SecondStr = "kept";
        s.ctl->TwoStrings = false;
        s.ctl->DSkip3();
        s.ctl->DIO();
        EXPECT_TRUE(s.active("Dialog"));
        // A row with an empty first part still opens the dialog but must leave ThisStr alone.
        EXPECT_EQ(s.ctl->ThisStr, *r.first ? r.first : "before");
        std::string second = r.second;
        // "=" also expects the flag to be set: a second part is announced, yet SecondStr keeps
        // what it held.
        EXPECT_EQ(s.ctl->TwoStrings, second != "-" && *r.first);
        if (second == "=" || second == "-") EXPECT_EQ(s.ctl->SecondStr, "kept");
        else EXPECT_EQ(s.ctl->SecondStr, second);
    }
}

}  // namespace

// The first part is phrase att + 1 up to turn 15, which speaks B16 and then B24; from 16 on, the
// rows expect no new line.
TEST(StoryBossLines, FirstBossLineForEachTurn) {
    expectLines(false, {{-1, "B0", "B20"}, {0, "B1", "-"},   {1, "B2", "B21"},  {2, "B3", "B22"}, {3, "B4", "B23"},
                        {4, "B5", "-"},    {5, "B6", "-"},   {9, "B10", "-"},   {11, "B12", "-"}, {12, "B13", "-"},
                        {13, "B14", "-"},  {14, "B15", "-"}, {15, "B16", "B24"}, {16, "", "-"},   {20, "", "-"}});
}

TEST(StoryBossLines, SecondBossLineForEachTurn) {
    expectLines(true, {{0, "B1", "B21"},  {1, "B2", "="},    {2, "B3", "B22"},  {3, "B4", "-"},   {4, "B5", "B23"},
                       {5, "B6", "-"},    {11, "B12", "-"},  {13, "B14", "B25"}, {14, "B15", "-"}, {15, "B16", "-"},
                       {16, "B17", "-"},  {19, "B20", "-"}});
    // Turn 12 sets a second part that is never spoken.
    Story s(StoryOptions().with([](game::GlobalController& c) {
        c.setBoss(game::boss2Description());
        c.NewLine->UnCulture_Phrase = story_test::numbered("B", 26);
    }));
    // The table cannot express this turn: "-" demands an untouched SecondStr, while here B24 is
    // stored with TwoStrings still false.
    s.ctl->AttNum = 12;
    s.ctl->TwoStrings = false;
    s.ctl->DIO();
    EXPECT_EQ(s.ctl->ThisStr, "B13");
    EXPECT_EQ(s.ctl->SecondStr, "B24");
    EXPECT_FALSE(s.ctl->TwoStrings);
    // Past turn 19 the line may be any of B17, B18 and B19, so the check accepts all three. 100500
    // is included because it is the AttNum of a beaten second boss.
    for (int att : {20, 57, 100500}) {
        s.ctl->AttNum = att;
        s.ctl->DIO();
        EXPECT_TRUE(s.ctl->ThisStr == "B17" || s.ctl->ThisStr == "B18" || s.ctl->ThisStr == "B19") << s.ctl->ThisStr;
        EXPECT_FALSE(s.ctl->TwoStrings);
    }
}

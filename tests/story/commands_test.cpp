// ACT, ITEM and MERCY: the talk with the first boss, feeding, food, sparing,
// and the second boss's reactions.
#include "engine/audio.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Story;
using story_test::StoryOptions;

// Plays the menu commands against both bosses and checks the line picked, the counters and who
// moves next. The phrase lists are replaced by numbered lines, so an expected "A9" or "B4" names
// one list entry whatever the game's wording; the caller's own setup runs after that and can still
// change it. Some tests click through the menu as a player would, others call the controller
// directly and read ThisStr, which holds the whole line before it has been typed. Several start
// from a turn set by hand through AttNum and WasAttacked, because these decide whether a narration
// leads back to the menu or on to the boss.
StoryOptions numberedActs(StoryOptions o = StoryOptions()) {
    auto outer = o.setup;
    o.setup = [outer](game::GlobalController& c) {
        c.NewLine->Act_Qwotes_UnCulture = story_test::numbered("A", 14);
        c.NewLine->ENGAct_Qwotes_UnCulture = story_test::numbered("A", 14);
        c.NewLine->UnCulture_Phrase = story_test::numbered("B", 26);
        if (outer) outer(c);
    };
    return o;
}

// A counted hit as the player makes it: FIGHT, a tap on the bar, the delayed hit.
void hit(Story& s) {
    // Called in the middle of a talk sequence, where the last command has left its narration and
    // not the menu, so the bubble and the phase are put back by hand before FIGHT is pressed.
    s.ctl->DSkip3();
    game::story::setActive(s.ctl->Dialog, false);
    s.ctl->setPhase(game::StoryPhase::Menu);
    s.ctl->ButtonF();
    // The bar is null until it appears, hence the test before its position is read. A failed
    // assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(s.until([&] { return s.bar() && s.bar()->transform().position().x <= 322; }, 3));
    s.tap();
    // Long enough for the delayed hit to land and be counted before the next step.
    s.run(2.1);
}

// Six talks without a hit make the boss spareable. One counted hit makes the next talk say A8 and
// leaves CTalk at -1, so the talks start over: in the last row A8 is followed by the full six, A9
// to A6. Two counted hits give A7 and no sparing. FirstAt is true just in the rows that reach A8;
// in "THHTT" the second hit comes before any talk could answer the first.
TEST(StoryTalk, StateMachine) {
    struct Case {
        const char* ops;  // T talk, H counted-or-not hit
        std::vector<std::string> said;
        int cTalk, cAtt;
        bool firstAt, spareable;
    };
    const Case cases[] = {
        {"TTTTTT", {"A9", "A10", "A4", "A11", "A12", "A6"}, 4, 0, false, true},
        {"TTHT", {"A9", "A10", "A8"}, -1, 1, true, false},
        {"HT", {"A9"}, 0, 0, false, false},  // hits before the talk began are not counted
        {"THHTT", {"A9", "A7", "A7"}, 0, 2, false, false},
        {"TTHTTHT", {"A9", "A10", "A8", "A9", "A7"}, 0, 2, true, false},
        {"THTTTTTTT", {"A9", "A8", "A9", "A10", "A4", "A11", "A12", "A6"}, 4, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        Story s(numberedActs(StoryOptions().length(100)));
        std::vector<std::string> said;
        for (const char* op = c.ops; *op; ++op) {
            // Hits add nothing to the list of lines, so "TTHT" expects three lines for its four
            // steps.
            if (*op == 'H') {
                hit(s);
                continue;
            }
            s.ctl->actCommand("Talk");
            said.push_back(s.ctl->ThisStr);
            EXPECT_FALSE(s.active("Talk"));
            EXPECT_FALSE(s.ctl->Butons[0]->interactable);
        }
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(s.ctl->description.CTalk, c.cTalk);
        EXPECT_EQ(s.ctl->description.CAtt, c.cAtt);
        EXPECT_EQ(s.ctl->description.FirstAt, c.firstAt);
        EXPECT_EQ(s.ctl->CanSpare, c.spareable);
        EXPECT_EQ(s.ctl->IsSpared, c.spareable);
        // Becoming spareable is more than a flag: the battle jumps to turn 15, the narration no
        // longer hands the move to the boss, the menu line changes and both the Spare and Talk
        // labels get the highlight colour.
        if (c.spareable) {
            EXPECT_EQ(s.ctl->AttNum, 15);
            EXPECT_FALSE(s.ctl->WasAttacked);
            EXPECT_EQ(s.ctl->standart, "A5");
            EXPECT_EQ(game::story::textOf(s.ctl->BSpare.get())->color, eng::Color::rgb(255, 230, 40));
            EXPECT_EQ(game::story::textOf(s.ctl->Talke.get())->color, eng::Color::rgb(255, 230, 40));
        }
    }
}

TEST(StoryTalk, SixTalksBeforeAnyFightThenMercyGivesTheBroEnding) {
    Story s(numberedActs());
    s.ctl->AttNum = 0;  // the talk button shows from the first turn on
    for (int i = 0; i < 6; ++i) {
        s.click("ACT");
        ASSERT_TRUE(s.active("Talk"));
        s.click("Talk");
        s.run(1);
        s.tap();  // complete already: back to the menu, the boss never attacked
        ASSERT_TRUE(s.ctl->isMenu()) << i;
        s.run(0.5);
    }
    EXPECT_EQ(s.ctl->AttNum, 15);
    EXPECT_TRUE(s.ctl->CanSpare);
    // The start counters are never reset, so one look after the loop covers all six talks.
    for (int m = 0; m <= 16; ++m) EXPECT_EQ(s.attack(story_test::boss1AttackName(m))->starts, 0);
    s.click("MERCY");
    s.click("Spare");
    EXPECT_TRUE(s.ctl->IsGoodEnd);
    EXPECT_TRUE(s.ending().enabled);
}

TEST(StoryTalk, TalkingTheBossDownStopsTheBattleMusic) {
    Story s(numberedActs());
    s.ctl->AttNum = 0;
    eng::AudioSource* music = s.w.find("Canvas")->get<eng::AudioSource>();
    ASSERT_NE(music, nullptr);
    // Started by the test itself, so that the checks below see the talk stop it.
    music->play();
    for (int i = 0; i < 6; ++i) {
        s.click("ACT");
        // The check follows the click directly, before the narration has had time to type: the
        // music ends with the choice, not with the tap that closes the line.
        s.click("Talk");
        // Only the sixth talk, the one that makes the boss spareable, ends the music.
        EXPECT_EQ(music->isPlaying(), i < 5) << i;
        s.run(1);
        s.tap();
        s.run(0.5);
    }
    EXPECT_TRUE(s.ctl->CanSpare);
    EXPECT_FALSE(music->isPlaying());
}

TEST(StoryTalk, NarrationAfterTheTurnsBeganLeadsIntoTheBossTurn) {
    Story s(numberedActs());
    s.ctl->AttNum = 3;
    // With this set, the tap that ends the narration opens the boss's bubble; in the six-talk test
    // the same tap goes back to the menu.
    s.ctl->WasAttacked = true;
    s.click("ACT");
    s.click("Talk");
    s.run(1);
    s.tap();
    EXPECT_TRUE(s.active("Dialog"));
    EXPECT_EQ(s.ctl->ThisStr, "B4");
    s.run(1);
    s.tapTwice();  // second part
    s.run(1);
    s.tap();
    // The turn number has moved on by one from the 3 set above, and the attack belongs to the new
    // turn.
    EXPECT_EQ(s.ctl->AttNum, 4);
    EXPECT_EQ(s.attack("Attack5")->starts, 1);
}

// Turn 16 has its own narration, and there IsSpared chooses between A1 and A2. Before it the flag
// makes no difference: turn 15 gives A0 although the boss is spared.
TEST(StoryCheck, NarrationByTurn) {
    struct Case {
        int attNum;
        bool spared;
        const char* said;
    };
    for (Case c : {Case{0, false, "A0"}, Case{-1, false, "A0"}, Case{16, false, "A1"}, Case{16, true, "A2"},
                   Case{15, true, "A0"}}) {
        Story s(numberedActs());
        s.ctl->AttNum = c.attNum;
        s.ctl->IsSpared = c.spared;
        s.ctl->ACT();
        // Turn -1 is the opening, before any attack, and the one case here where Talk is not
        // offered.
        EXPECT_EQ(s.active("Talk"), c.attNum != -1);
        EXPECT_TRUE(s.active("Check"));
        EXPECT_TRUE(s.active("Feed"));
        s.ctl->actCommand("Check");
        EXPECT_EQ(s.ctl->ThisStr, c.said);
        EXPECT_FALSE(s.active("Check"));
        EXPECT_FALSE(s.active("Talk"));
        EXPECT_TRUE(s.active("Qwote"));
    }
}

// Feeding reaches the same peaceful state as six talks in one step, with turn 15, sparing allowed
// and the music stopped, and also fills HP from 3 to the full 36. CTalk ends at 5, not at the 4
// that talking leaves.
TEST(StoryFeeding, FeedingPacifiesAndHeals) {
    for (int rus : {-1, 0, 1}) {
        SCOPED_TRACE(rus);
        StoryOptions o = numberedActs();
        if (rus >= 0) o.prefs = {{"Rus", rus}};
        Story s(o);
        s.ctl->AttNum = 3;
        s.ctl->WasAttacked = true;
        s.ctl->Hp = 3;
        s.w.find("Canvas")->get<eng::AudioSource>()->play();
        // Empties the record of sounds, so the count of 13 below is the feeding's own.
        game::takePlayedSounds();
        s.ctl->ACT();
        s.ctl->actCommand("Feed");
        EXPECT_EQ(s.ctl->Hp, 36);
        EXPECT_EQ(s.text("HpScore"), (rus == 0 ? "HP 36/36" : "Хп 36/36"));
        // A language never stored is Russian, for the smiles as for the HP label.
        EXPECT_EQ(s.ctl->standart, rus != 0 ? "* Вурдал весело улыбается  " : "* Vurdal smiles cheerfully  ");
        EXPECT_EQ(s.ctl->ThisStr, "A3");
        EXPECT_EQ(s.ctl->description.CTalk, 5);
        EXPECT_EQ(s.ctl->AttNum, 15);
        EXPECT_TRUE(s.ctl->CanSpare && s.ctl->IsSpared);
        EXPECT_FALSE(s.ctl->WasAttacked);
        EXPECT_FALSE(s.w.find("Canvas")->get<eng::AudioSource>()->isPlaying());
        EXPECT_EQ(s.count(13), 1);
        EXPECT_FALSE(s.active("Talk"));
        EXPECT_FALSE(s.active("Check"));
        EXPECT_FALSE(s.ctl->Butons[2]->interactable);
    }
}

// A rusk gives 8 HP, capped at the 24 of this difficulty. From 20 the sum 28 is cut to 24; from 16
// it is exactly 24 and still counts as maxed out; from 15 it is 23, so the line names the 8
// gained.
TEST(StoryFood, NarrationAtTheTwoThresholds) {
    struct Case {
        int rus;  // -1: never stored (Russian, the one default)
        int before, after;
        const char* said;
    };
    const Case cases[] = {
        {0, 20, 24, "* You ate a rusk \n* Your HP is maxed out "},
        {0, 10, 18, "* You ate a rusk \n* Your HP increased by 8  "},
        {0, 16, 24, "* You ate a rusk \n* Your HP is maxed out "},
        {-1, 20, 24, "* Вы съели сухарь \n*Ваше Хп максимально "},
        {1, 20, 24, "* Вы съели сухарь \n*Ваше Хп максимально "},
        {1, 15, 23, "* Вы съели сухарь \n*Ваше Хп повысилось на 8 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        StoryOptions o;
        o.prefs = {{"Df", 1}};
        if (c.rus >= 0) o.prefs.push_back({"Rus", c.rus});
        Story s(o);
        s.ctl->Hp = c.before;
        game::takePlayedSounds();
        s.click("ITEM");
        EXPECT_TRUE(s.active("Food3"));
        EXPECT_FALSE(s.active("Food4"));  // four items on this difficulty
        s.click("Food0");
        EXPECT_EQ(s.ctl->Hp, c.after);
        EXPECT_EQ(s.ctl->CountMeal, 3);
        EXPECT_EQ(s.ctl->ThisStr, c.said);
        EXPECT_EQ(s.count(15), 1);
        EXPECT_FALSE(s.ctl->isMenu());
        EXPECT_FALSE(s.active("Food0"));
        EXPECT_FALSE(s.ctl->Butons[0]->interactable);
    }
}

TEST(StoryFood, ItemShowsWhatIsLeftAndNothingWhenEmpty) {
    Story s;
    s.ctl->CountMeal = 2;
    s.ctl->Item();
    EXPECT_TRUE(s.active("Food0"));
    EXPECT_TRUE(s.active("Food1"));
    EXPECT_FALSE(s.active("Food2"));
    // ACT is opened in between so that the empty ITEM below has an open list it must leave alone.
    s.ctl->ACT();
    EXPECT_FALSE(s.active("Food0"));
    s.ctl->CountMeal = 0;
    s.ctl->Item();
    EXPECT_FALSE(s.active("Food0"));
    EXPECT_TRUE(s.active("Check"));  // nothing changed at all
}

TEST(StoryMercy, SpareWorksOnlyOnceTheBossCanBeSpared) {
    Story s;
    s.click("MERCY");
    EXPECT_TRUE(s.active("Spare"));
    EXPECT_TRUE(s.ctl->isMenu());
    // Too early, the choice does nothing: the button, the menu and the battle stay as they were,
    // so the player can pick something else.
    s.click("Spare");
    EXPECT_TRUE(s.active("Spare"));
    EXPECT_FALSE(s.ending().enabled);
    EXPECT_TRUE(s.ctl->Butons[0]->interactable);
    s.ctl->CanSpare = true;
    s.click("Spare");
    EXPECT_FALSE(s.active("Spare"));
    EXPECT_TRUE(s.ctl->IsGoodEnd);
    EXPECT_TRUE(s.ending().enabled);
    // The narration is blanked with a single space, not with an empty string.
    EXPECT_EQ(s.ctl->ThisStr, " ");
}

StoryOptions capitan() {
    // setBoss runs after the lists are numbered, because numberedActs calls the setup it was given
    // last.
    return numberedActs(StoryOptions().with([](game::GlobalController& c) { c.setBoss(game::boss2Description()); }));
}

TEST(StoryCapitanCommands, SearchesAndProvocationsRaiseTheMultiplier) {
    Story s(capitan());
    std::vector<std::string> said;
    for (int i = 0; i < 4; ++i) {
        s.ctl->actCommand("Search");
        said.push_back(s.ctl->ThisStr);
    }
    EXPECT_EQ(said, (std::vector<std::string>{"A6", "A7", "A8", "A9"}));
    EXPECT_NEAR(s.ctl->description.damageScale, 1.65f, 1e-5);
    s.ctl->actCommand("Provoke");
    EXPECT_EQ(s.ctl->ThisStr, "A11");  // the reply, typed in the bubble
    EXPECT_TRUE(s.ctl->FromACT);
    s.ctl->actCommand("Provoke");
    EXPECT_NEAR(s.ctl->description.damageScale, 1.95f, 1e-5);
}

// Talk and Feed have a narration and a reply in the bubble, and the tap after the reply starts the
// boss's turn. Check has no reply, so its rows stop at the narration. The turn can change the
// narration and leave the reply alone: Talk says A13 at turn 0 and A2 at turn 12, with A3 after
// both.
TEST(StoryCapitanCommands, TalkAndFeedReplyThenTheBossAttacks) {
    struct Case {
        int attNum;
        const char* button;
        const char* narration;
        const char* reply;
    };
    const Case cases[] = {{0, "Talk", "A13", "A3"},
                          {12, "Talk", "A2", "A3"},
                          {3, "Feed", "A4", "A5"},
                          {12, "Check", "A0", nullptr},
                          {3, "Check", "A1", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.narration);
        Story s(capitan());
        // This boss opens with a two-part exchange of his own. It is ended by hand, or its second
        // part would still be waiting when the command is given.
        s.run(2);
        s.ctl->TwoStrings = false;  // the opening exchange is over
        game::story::setActive(s.ctl->Dialog, false);
        s.ctl->AttNum = c.attNum;
        s.ctl->DSkip3();
        s.ctl->actCommand(c.button);
        s.run(3);
        if (!c.reply) {
            EXPECT_EQ(s.ctl->ThisStr, c.narration);
            continue;
        }
        EXPECT_EQ(s.text("DialogText"), c.reply);
        EXPECT_EQ(s.text("Qwote").substr(0, 1), std::string(c.narration).substr(0, 1));
        s.tap();  // complete already: the boss's line and attack follow
        EXPECT_FALSE(s.ctl->FromACT);
        EXPECT_FALSE(s.active("Panel"));
        // The same box size this boss opens his battle with.
        EXPECT_EQ(s.ctl->BigPlane->transform.localScale, (eng::Vec3{16, 47, 0}));
        EXPECT_EQ(s.ctl->ThisStr, "B" + std::to_string(c.attNum + 1));  // its line for this turn
        // The narration box is cleared, not left showing the command's narration.
        s.run(0.2);
        EXPECT_EQ(game::story::textIn(s.ctl->Qwote), " ");
    }
}

// Same calls as a premature Spare with the first boss, and the same result: the button stays and
// no ending starts.
TEST(StoryCapitanCommands, MercyNeverWorks) {
    Story s(capitan());
    s.ctl->Spare();
    EXPECT_TRUE(s.active("Spare"));
    s.ctl->Spared();
    EXPECT_TRUE(s.active("Spare"));
    EXPECT_FALSE(s.ending().enabled);
}

}  // namespace

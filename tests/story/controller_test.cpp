// The story battle controller: its opening, the tap rules, the box and the
// dispatch of attacks by turn.
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/render.h"
#include "game/content.h"
#include "game/heart/heart_controller.h"
#include "game/story/beta.h"
#include "game/text.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Story;
using story_test::StoryOptions;

TEST(StoryOpening, DifficultySetsHpAndFood) {
    struct Case {
        int df;  // -1: never stored
        int hp, food;
    };
    // Only 1 and 2 change anything here; a missing value and the unknown 7 both give 36 HP and
    // five items.
    for (Case c : {Case{-1, 36, 5}, Case{0, 36, 5}, Case{1, 24, 4}, Case{2, 15, 4}, Case{7, 36, 5}}) {
        SCOPED_TRACE(c.df);
        StoryOptions o;
        if (c.df >= 0) o.prefs = {{"Df", c.df}};
        Story s(o);
        EXPECT_EQ(s.ctl->Hp, c.hp);
        EXPECT_EQ(s.ctl->HpMax, c.hp);
        EXPECT_EQ(s.ctl->CountMeal, c.food);
        EXPECT_EQ(s.text("HpScore"), "Хп " + std::to_string(c.hp) + "/" + std::to_string(c.hp));
    }
}

TEST(StoryOpening, DefeatCounterAtTwoSlowsTheBattle) {
    // Here -1 is really stored, unlike in the difficulty test. Just the value 2 slows the battle:
    // 3 runs at full speed again.
    for (int dc : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(dc);
        Story s(StoryOptions().pref("DC", dc));
        EXPECT_FLOAT_EQ(s.w.timeScale(), dc == 2 ? 0.85f : 1.0f);
        EXPECT_EQ(s.ctl->Test, dc);
        s.w.setTimeScale(1);
    }
}

TEST(StoryOpening, StickModeIsForcedToTheDynamicStick) {
    Story s(StoryOptions().pref("JH", 1));
    // The fallback 5 differs from the expected 0, so this passes only if 0 was written over the
    // stored 1.
    EXPECT_EQ(game::prefs().GetInt("JH", 5), 0);
    EXPECT_EQ(s.ctl->Jostik, s.ctl->J1);
    EXPECT_FALSE(s.active("J1"));  // shown only when the box is
}

// One click must change three things together: the volume, the stored setting and the icon's
// colour. If the setting were missed, the next battle would start with the old sound.
TEST(StoryOpening, SoundSettingAndItsSwitch) {
    Story muted(StoryOptions().pref("Snd", 0));
    EXPECT_EQ(eng::audio().masterVolume(), 0);
    EXPECT_EQ(muted.w.find("Zvuk")->get<eng::Image>()->color, eng::Color::rgb(128, 128, 128));
    muted.click("Zvuk");
    EXPECT_EQ(eng::audio().masterVolume(), 1);
    EXPECT_EQ(game::prefs().GetInt("Snd", -1), 1);
    EXPECT_EQ(muted.w.find("Zvuk")->get<eng::Image>()->color, eng::Color::rgb(255, 255, 255));
    muted.click("Zvuk");
    EXPECT_EQ(eng::audio().masterVolume(), 0);
    EXPECT_EQ(game::prefs().GetInt("Snd", -1), 0);

    // The last click left the shared volume at 0, so a new battle with nothing stored has to raise
    // it itself.
    Story fresh;
    EXPECT_EQ(eng::audio().masterVolume(), 1);
}

TEST(StoryOpening, OpeningNarrationIsShownAtOnceInTheFourVariants) {
    for (int rus : {0, 1})
        for (int cul : {0, 1}) {
            Story s(StoryOptions().pref("Rus", rus).pref("CulM", cul));
            std::string want = game::line("story_boss1", "opening", game::Variant{rus == 1, cul == 1});
            // Without this, a failed lookup could compare an empty line with an empty box and
            // pass.
            EXPECT_FALSE(want.empty());
            // Read with no time run in between, so the line cannot have been typed letter by
            // letter.
            EXPECT_EQ(s.text("Qwote"), want) << rus << cul;
            EXPECT_EQ(s.ctl->couter, 0);
        }
    EXPECT_TRUE(game::ads().initialized());
}

TEST(StoryTaps, MenuIgnoresTaps) {
    Story s;
    std::string before = s.text("Qwote");
    for (int i = 0; i < 3; ++i) s.tapTwice();
    EXPECT_TRUE(s.ctl->isMenu());
    EXPECT_EQ(s.ctl->couter, 0);
    EXPECT_EQ(s.ctl->AttNum, -1);
    EXPECT_EQ(s.text("Qwote"), before);
}

TEST(StoryTaps, AdvanceStopsAtOnceWhileTheMenuIsOpen) {
    Story s;
    // Marker values: if DSkip2 got past its menu check, one of them would change.
    s.ctl->IsText = true;
    s.ctl->couter = 5;
    s.ctl->DSkip2();
    EXPECT_EQ(s.ctl->couter, 5);  // not even the counters are reset
    EXPECT_TRUE(s.ctl->IsText);
}

TEST(StoryDispatch, EachTurnStartsItsOwnAttack) {
    Story s(StoryOptions().length(100));
    for (int n = 0; n <= 16; ++n) {
        SCOPED_TRACE(n);
        s.ctl->AttNum = n;
        s.ctl->BattlePhase();
        // After turn n the attacks 0 to n have one start each and the later ones none. At n = 2
        // that is one for 0, 1 and 2, so a turn that started two attacks or repeated an old one
        // would show.
        for (int m = 0; m <= 16; ++m)
            EXPECT_EQ(s.attack(story_test::boss1AttackName(m))->starts, m <= n ? 1 : 0)
                << story_test::boss1AttackName(m);
    }
    EXPECT_EQ(s.ctl->description.attackFor(17, 0), nullptr);
    EXPECT_EQ(s.ctl->description.attackFor(-1, 0), nullptr);
}

TEST(StoryDispatch, TheSceneFillsTheTurnTableInBattleOrder) {
    // Opened before the scene is built, because building it reads the settings.
    game::prefs().openMemory();
    eng::World w{5};
    game::GlobalController& c = game::buildStoryBoss1With(w, {});
    const game::BossDescription& d = c.description;
    ASSERT_EQ(d.turns.size(), 17u);
    for (int n = 0; n <= 16; ++n) {
        game::Attack* a = d.attackFor(n, 0);
        ASSERT_NE(a, nullptr) << n;
        EXPECT_STREQ(a->typeName(), story_test::boss1AttackName(n));
        EXPECT_EQ(&a->gameObject(), c.WavesContr.get());
    }
    EXPECT_TRUE(d.endless.empty());
    EXPECT_EQ(d.attackFor(17, 0), nullptr);
}

TEST(StoryDispatch, TurnWithoutAnAttackShowsTheBoxAndWaitsForever) {
    Story s;
    // The battle starts in the menu; this leaves it by hand, as a finished narration would.
    s.ctl->setPhase(game::StoryPhase::Narration);
    s.ctl->AttNum = 17;
    s.ctl->BattlePhase();
    s.run(1.1);
    EXPECT_TRUE(s.active("BigPlane"));
    EXPECT_TRUE(s.active("heart"));
    eng::GameObject* stick = s.w.find("J1");
    ASSERT_NE(stick, nullptr);  // re-armed one second in, at its resting place
    EXPECT_EQ(stick->transform.position(), game::kStickRest);
    EXPECT_EQ(s.ctl->BigPlane->transform.localScale, (eng::Vec3{30, 90, 0}));
    // The end of an attack is what brings the menu back, and here there is none to end.
    s.run(30);
    EXPECT_FALSE(s.ctl->isMenu());
    for (int m = 0; m <= 16; ++m) EXPECT_EQ(s.attack(story_test::boss1AttackName(m))->starts, 0);
}

TEST(StoryDispatch, MissingAttackClassStartsNothing) {
    Story s(StoryOptions().noFakes());
    s.ctl->setPhase(game::StoryPhase::Narration);
    s.ctl->AttNum = 0;
    s.ctl->BattlePhase();
    s.run(3);
    EXPECT_FALSE(s.ctl->isMenu());
    EXPECT_TRUE(s.active("BigPlane"));
}

TEST(StoryDispatch, AttackEndReopensTheMenuWithANewLine) {
    Story s(StoryOptions().with([](game::GlobalController& c) { c.NewLine->Qwotes_UnCulture = {"* one", "* two", "* three"}; }));
    s.ctl->setPhase(game::StoryPhase::Narration);
    s.ctl->AttNum = 0;
    s.ctl->BattlePhase();
    EXPECT_FALSE(s.active("Panel"));
    s.run(2.5);
    EXPECT_TRUE(s.ctl->isMenu());
    EXPECT_TRUE(s.active("Panel"));
    EXPECT_FALSE(s.active("J1"));
    EXPECT_TRUE(s.ctl->Butons[0]->interactable);
    // Which of the three lines comes up is not fixed, so any is accepted, but the box must then
    // show that same one.
    const std::string& line = s.ctl->standart;
    EXPECT_TRUE(line == "* one" || line == "* two" || line == "* three") << line;
    EXPECT_EQ(s.text("Qwote"), line);
}

// The comparison is exact. The smiling line without trailing spaces survives the turn, while the
// one from smilesLine gives way to a new line. The list holds a single other line, so a
// replacement can be told at once.
TEST(StoryDispatch, SmilingMenuLineIsKeptButTheFedOneIsNot) {
    Story s(StoryOptions().with([](game::GlobalController& c) { c.NewLine->Qwotes_UnCulture = {"* other"}; }));
    s.ctl->standart = "* Вурдал весело улыбается";
    s.ctl->BattlePhase();
    EXPECT_EQ(s.ctl->standart, "* Вурдал весело улыбается");
    s.ctl->standart = game::smilesLine(true);
    s.ctl->BattlePhase();
    EXPECT_EQ(s.ctl->standart, "* other");
}

TEST(StoryDispatch, TimingFieldStaysOnlyInTheLastPhase) {
    for (int n : {3, 15, 16, 17}) {
        Story s;
        s.ctl->AttNum = n;
        // Switched on by hand, so the check shows whether BattlePhase turned it off: at 3 and 15
        // it does, at 16 and 17 it does not.
        game::story::setActive(s.ctl->Chertabg, true);
        s.ctl->BattlePhase();
        EXPECT_EQ(s.active("Chertabg"), n > 15) << n;
    }
}

// This boss moves first: there is no menu, the buttons are dead and the smaller box is up. His
// opening has two parts; the first is typed in the bubble while the answer waits in SecondStr.
TEST(StoryCapitan, OpensWithItsLineAndAttackBox) {
    Story s(StoryOptions().with([](game::GlobalController& c) {
        c.setBoss(game::boss2Description());
        c.NewLine->UnCulture_Phrase = story_test::numbered("C", 26);
    }));
    EXPECT_TRUE(s.ctl->WasAttacked);
    EXPECT_FALSE(s.ctl->isMenu());
    EXPECT_FALSE(s.active("Panel"));
    EXPECT_FALSE(s.active("Qwote"));
    EXPECT_FALSE(s.ctl->Butons[0]->interactable);
    EXPECT_EQ(s.ctl->BigPlane->transform.localScale, (eng::Vec3{16, 47, 0}));
    EXPECT_TRUE(s.active("Dialog"));
    EXPECT_TRUE(s.ctl->TwoStrings);
    EXPECT_EQ(s.ctl->SecondStr, game::line("story_capitan", "open_answer", game::Variant::russian()));
    game::takePlayedSounds();
    // Enough to type the first part to its end: sound 28 voices the letters and 27 closes the
    // line.
    s.run(3);
    EXPECT_EQ(s.text("DialogText"), game::line("story_capitan", "open_ask", game::Variant::russian()));
    std::vector<int> played = s.sounds();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.back(), 27);
    EXPECT_EQ(played.front(), 28);
}

// The second boss's attack classes by turn and in its endless phase.
const std::vector<std::string> kCapitanTurns = {
    "To_ugol", "Samolyoti", "Plane3",   "Plane2",   "KrestNaKrest", "Oprosi",  "Ship_obstrel",
    "Proriv",  "Oprosi",    "Proriv2",  "Tea_break", "Toliet",      "X_attack", "MassFork",
    "Parad",   "Examen",    "SingSuka", "PlaneHard", "Lyaguha",     "UndyneStyle"};
// The order counts: the second argument of attackFor is an index into this list, so 2 means
// Lyaguha.
const std::vector<std::string> kCapitanEndless = {"PlaneHard", "UndyneStyle", "Lyaguha"};

// The second boss's turns, with stand-in attacks under its own class names.
struct CapitanTurns {
    Story s;
    std::vector<story_test::FakeAttack*> fakes;
    CapitanTurns()
        : s(StoryOptions().noFakes().with([](game::GlobalController& c) {
              // Comes first, since the lines below adjust the description it installs.
              c.setBoss(game::boss2Description());
              c.description.BossHp = 900;
              c.NewLine->UnCulture_Phrase = story_test::numbered("C", 26);
              game::TurnTable turns, endless;
              story_test::addFakes(c, 1000, kCapitanTurns, turns);
              story_test::addFakes(c, 1000, kCapitanEndless, endless);
              c.description.fill(turns);
              c.description.endless = endless;
          })) {}
    int starts(const std::string& name) { return s.attack(name)->starts; }
    // The voice and end blips of a line typed to its end.
    std::pair<int, int> voices() {
        s.ctl->DSkip3();
        game::takePlayedSounds();
        s.ctl->SpecQwote("abc");
        s.ctl->FromAtack = false;
        s.run(0.5);
        std::vector<int> played = s.sounds();
        // Without a sound there is no front or back to read; the pair of -1 makes the comparison
        // fail instead.
        return played.empty() ? std::pair{-1, -1} : std::pair{played.front(), played.back()};
    }
};

TEST(StoryCapitan, EachTurnStartsItsOwnAttack) {
    // Written out again on purpose of the check: compared with kCapitanTurns, the table would only
    // be measured against itself.
    const char* want[] = {"To_ugol", "Samolyoti", "Plane3",  "Plane2",   "KrestNaKrest", "Oprosi", "Ship_obstrel",
                          "Proriv",  "Oprosi",    "Proriv2", "Tea_break", "Toliet",      "X_attack", "MassFork",
                          "Parad",   "Examen",    "SingSuka", "PlaneHard", "Lyaguha",    "UndyneStyle"};
    CapitanTurns t;
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        // Oprosi serves turns 5 and 8 under one counter, so a turn is judged by the increase and
        // not by the total.
        int before = t.starts(want[n]);
        t.s.ctl->AttNum = n;
        t.s.ctl->BattlePhase();
        EXPECT_EQ(t.starts(want[n]), before + 1);
    }
    EXPECT_EQ(t.starts("Oprosi"), 2);
}

// At turn 11 the boss's 900 HP is put aside in OldBossHp and 150000 takes its place, and the voice
// changes from 28 and 27 to 26 and 25. Turn 15 undoes both and gives the figure the second of its
// skins.
TEST(StoryCapitan, ShieldAndSpeakersChangeAtTurnsElevenAndFifteen) {
    eng::SpriteId skin = game::sprite("boss1_hurt");
    CapitanTurns t;
    eng::GameObject& boss = t.s.w.create("CapitanFigure");
    boss.add<eng::SpriteRenderer>().sprite = game::sprite("boss1");
    t.s.ctl->description.figures.Boss = boss.ref();
    t.s.ctl->description.figures.Skins = {game::sprite("boss1"), skin};
    EXPECT_EQ(t.voices(), (std::pair{28, 27}));
    t.s.ctl->AttNum = 11;
    t.s.ctl->BattlePhase();
    EXPECT_TRUE(t.s.ctl->description.PolkovnikWas);
    EXPECT_EQ(t.s.ctl->description.OldBossHp, 900);
    EXPECT_EQ(t.s.ctl->description.BossHp, 150000);
    EXPECT_EQ(t.voices(), (std::pair{26, 25}));
    t.s.ctl->AttNum = 15;
    t.s.ctl->BattlePhase();
    EXPECT_EQ(t.s.ctl->description.BossHp, 900);
    EXPECT_EQ(t.voices(), (std::pair{28, 27}));
    EXPECT_EQ(boss.get<eng::SpriteRenderer>()->sprite, skin);
}

TEST(StoryCapitan, AttacksSeeEachBossesOwnFigure) {
    Story first;
    EXPECT_EQ(first.ctl->bossFigure(), first.ctl->description.figures.Vurdal.get());
    // Rules out that the line above passed by comparing null with null.
    ASSERT_NE(first.ctl->bossFigure(), nullptr);
    CapitanTurns t;
    eng::GameObject& boss = t.s.w.create("CapitanFigure");
    t.s.ctl->description.figures.Boss = boss.ref();
    EXPECT_EQ(t.s.ctl->bossFigure(), &boss);
}

// Turn 25 lies past the 20 turns of the table, so each call draws from the endless list and starts
// exactly one attack, 30 in all. If the draw is even, the chance that one of the three never comes
// up is about 1 in 60000.
TEST(StoryCapitan, EndlessPhaseDrawsOneOfThreeAndTheParkedTurnStartsNone) {
    CapitanTurns t;
    const char* endless[] = {"PlaneHard", "UndyneStyle", "Lyaguha"};
    for (int i = 0; i < 30; ++i) {
        t.s.ctl->AttNum = 25;
        t.s.ctl->BattlePhase();
    }
    int total = 0;
    for (const char* n : endless) {
        EXPECT_GT(t.starts(n), 0) << n;
        total += t.starts(n);
    }
    EXPECT_EQ(total, 30);
    // These start nothing, so the sum must still be 30 afterwards.
    for (int n : {-1, 100500, 100600}) {
        t.s.ctl->AttNum = n;
        t.s.ctl->BattlePhase();
    }
    int after = 0;
    for (const char* n : endless) after += t.starts(n);
    EXPECT_EQ(after, 30);
    const game::BossDescription& d = t.s.ctl->description;
    // The last turn that still draws from the endless list; at 100500 it is closed.
    EXPECT_EQ(d.attackFor(100499, 2), static_cast<game::Attack*>(t.s.attack("Lyaguha")));
    EXPECT_EQ(d.attackFor(100500, 0), nullptr);
    EXPECT_EQ(d.attackFor(-1, 0), nullptr);
}

TEST(StoryBeta, PanelShowsTheTurnHealsAndSkips) {
    Story s;
    EXPECT_FALSE(s.active("Beta"));  // only with the debug option
    eng::GameObject* beta = nullptr;
    // The panel is inactive and find() returns active objects, so it has to be looked for by name
    // among all of them.
    for (eng::GameObject* o : s.w.objects())
        if (o->name() == "Beta") beta = o;
    ASSERT_NE(beta, nullptr);
    beta->setActive(true);
    s.tick();
    EXPECT_EQ(s.text("BetaCounter"), "-1 Волна");
    s.ctl->Hp = 3;
    s.click("BetaHeal");
    EXPECT_EQ(s.ctl->Hp, 24);
    EXPECT_EQ(s.text("HpScore"), "Хп 36/36");  // no HP-changed call
    s.click("BetaSkip");
    EXPECT_EQ(s.ctl->AttNum, 0);
    EXPECT_TRUE(s.ctl->WasAttacked);
    // The counter's text follows AttNum on the next tick, not at the click.
    s.tick();
    EXPECT_EQ(s.text("BetaCounter"), "0 Волна");
}

}  // namespace

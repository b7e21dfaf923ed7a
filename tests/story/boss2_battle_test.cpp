// The second boss's battle scene as the game builds it: its figures, box and
// commands, its turn table with the extra steps of turns 11 to 15, the endless
// draw, and turns whose attack is missing.
#include <map>

#include "engine/audio.h"
#include "engine/render.h"
#include "game/attacks/story/boss2_attacks.h"
#include "game/content.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Story;
using story_test::StoryOptions;

TEST(Boss2Scene, HoldsItsFiguresBoxAndCommands) {
    Story s(StoryOptions().boss2().noFakes());
    game::GlobalController& c = *s.ctl;
    EXPECT_EQ(c.description.name, "Capitan");
    EXPECT_EQ(s.w.sceneName(), game::kBoss2Scene);
    ASSERT_TRUE(s.active("Boss"));
    EXPECT_EQ(c.bossFigure(), s.w.find("Boss"));
    EXPECT_EQ(c.description.figures.Boss->get<eng::SpriteRenderer>()->sprite, game::sprite("boss2"));
    EXPECT_EQ(c.description.figures.Skins, (std::vector<eng::SpriteId>{game::sprite("dopboss"), game::sprite("boss2_exam")}));
    for (eng::SpriteId id : c.description.figures.Skins) EXPECT_GE(id, 0);
    // The colonel waits off stage; the hit readouts show only after a hit.
    ASSERT_NE(c.extraFigure(), nullptr);
    EXPECT_EQ(c.extraFigure()->name(), "DopBoss");
    EXPECT_FALSE(c.extraFigure()->activeSelf());
    EXPECT_FALSE(s.active("BossHpBar"));
    EXPECT_FALSE(s.active("DMGTEXT"));
    EXPECT_EQ(c.description.BossHp, 1000);
    EXPECT_EQ(c.description.BossHpBar->get<eng::Slider>()->maxValue, c.description.BossHp);
    // The box of the layout the attacks are placed against, the heart at its centre.
    eng::GameObject* plane = c.BigPlane.get();
    EXPECT_EQ(plane->transform.position(), game::kBoss2BoxCentre);
    EXPECT_EQ(plane->transform.localScale, (eng::Vec3{game::kBoss2DefaultBox.x, game::kBoss2DefaultBox.y, 0}));
    EXPECT_EQ(c.Hurt->transform.position(), game::kBoss2BoxCentre);
    EXPECT_EQ(c.WavesContr->transform.position(), game::kBoss2AttackHost);
    // Its five commands, each wired to its own operation.
    EXPECT_EQ(c.Act.size() + 1, 5u);  // the talk button is shown on its own
    s.run(1);
    s.tapTwice();
    s.tapTwice();
    ASSERT_TRUE(s.until([&] { return c.isMenu(); }, 3));
    s.click("ACT");
    s.tick(2);
    for (const char* b : {"Check", "Talk", "Feed", "Search", "Provoke"}) EXPECT_TRUE(s.active(b)) << b;
    float before = c.description.damageScale;
    s.click("Provoke");
    EXPECT_FLOAT_EQ(c.description.damageScale, before + 0.15f);
    EXPECT_TRUE(c.FromACT);
}

// Its music starts with the first attack and plays on through the turns.
TEST(Boss2Scene, TheBattleMusicStartsWithTheFirstAttack) {
    Story s(StoryOptions().boss2());
    eng::AudioSource* music = s.w.find("Canvas")->get<eng::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip, game::music("boss2"));
    EXPECT_FALSE(music->isPlaying());
    s.ctl->AttNum = 0;
    s.ctl->BattlePhase();
    EXPECT_TRUE(music->isPlaying());
    s.ctl->AttNum = 1;
    s.ctl->BattlePhase();
    EXPECT_TRUE(music->isPlaying());
}

// The defeat screen's restart brings this battle back, not the first boss's.
TEST(Boss2Scene, DefeatRestartLoadsThisBattleAgain) {
    Story s(StoryOptions().boss2().noFakes());
    s.ctl->Hp = 0;
    s.ctl->HpChanged();
    ASSERT_TRUE(s.active("GameOver"));
    EXPECT_EQ(s.text("HpScore"), "Хп 1/36");
    s.click("Restart");
    s.tick(2);
    EXPECT_EQ(s.w.sceneName(), game::kBoss2Scene);
    eng::GameObject* canvas = s.w.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->get<game::GlobalController>()->IsGameOver);
    EXPECT_FALSE(s.active("GameOver"));
}

// A build without some of the boss's attacks still plays: such a turn shows
// the box a moment, then the menu comes back.
TEST(Boss2Scene, TurnsWithoutTheirAttackHandBackToTheMenu) {
    Story s(StoryOptions().boss2().noFakes());
    game::GlobalController& c = *s.ctl;
    EXPECT_FALSE(c.isMenu());  // the battle opens with its line and turn 0
    s.run(1);
    s.tapTwice();
    s.tapTwice();
    EXPECT_EQ(c.AttNum, 0);
    EXPECT_TRUE(s.active("BigPlane"));
    ASSERT_TRUE(s.until([&] { return c.isMenu(); }, 1.5));
    EXPECT_TRUE(c.Butons[0]->interactable);
    for (int n : {12, 20, 25}) {
        SCOPED_TRACE(n);
        c.setPhase(game::StoryPhase::Narration);
        c.AttNum = n;
        c.BattlePhase();
        EXPECT_TRUE(s.until([&] { return c.isMenu(); }, 1.5));
    }
    // Where no turn is meant to be (after the boss's end) nothing comes back.
    c.setPhase(game::StoryPhase::Narration);
    c.AttNum = 100500;
    c.BattlePhase();
    s.run(5);
    EXPECT_FALSE(c.isMenu());
}

// The attack classes the scene's turns and endless draw start, by AttNum.
std::string started(Story& s, int n, int draws = 1) {
    std::map<std::string, int> before;
    for (const std::string& k : story_test::kBoss2TurnNames) before[k] = s.attack(k)->starts;
    for (int i = 0; i < draws; ++i) {
        s.ctl->AttNum = n;
        s.ctl->BattlePhase();
    }
    std::string out;
    for (const auto& [k, was] : before)
        if (s.attack(k)->starts != was) out += (out.empty() ? "" : " ") + k + "x" + std::to_string(s.attack(k)->starts - was);
    return out;
}

TEST(Boss2Turns, TableAndEndlessDraw) {
    Story s(StoryOptions().boss2().length(1000));
    for (int n = 0; n < game::kBoss2Turns; ++n) {
        if (story_test::kBoss2TurnNames[size_t(n)] == "Oprosi") continue;  // both quizzes share one
        EXPECT_EQ(started(s, n), story_test::kBoss2TurnNames[size_t(n)] + "x1") << n;
    }
    // From turn 20 on one of the three is drawn each turn: every one of them comes up.
    EXPECT_EQ(started(s, 20, 60).find("Lyaguha"), 0u);
    std::string many = started(s, 25, 60);
    for (const char* k : {"Lyaguha", "PlaneHard", "UndyneStyle"}) EXPECT_NE(many.find(k), std::string::npos) << many;
    for (const std::string& k : story_test::kBoss2TurnNames) {
        bool endless = k == "Lyaguha" || k == "PlaneHard" || k == "UndyneStyle";
        if (!endless) {
            EXPECT_EQ(many.find(k), std::string::npos) << k;
        }
    }
    const game::BossDescription& d = s.ctl->description;
    EXPECT_EQ(d.attackFor(30, 0), static_cast<game::Attack*>(s.attack("PlaneHard")));
    EXPECT_EQ(d.attackFor(30, 1), static_cast<game::Attack*>(s.attack("UndyneStyle")));
    EXPECT_EQ(d.attackFor(30, 2), static_cast<game::Attack*>(s.attack("Lyaguha")));
    EXPECT_EQ(started(s, 100500), "");
}

TEST(Boss2Turns, ShieldVoicesAndPictureFromElevenToFifteen) {
    Story s(StoryOptions().boss2().length(1000));
    game::GlobalController& c = *s.ctl;
    auto* figure = c.description.figures.Boss->get<eng::SpriteRenderer>();
    auto voices = [&] {
        c.DSkip3();
        game::takePlayedSounds();
        c.SpecQwote("abc");
        c.FromAtack = false;
        s.run(0.5);
        std::vector<int> p = s.sounds();
        return p.empty() ? std::pair{-1, -1} : std::pair{p.front(), p.back()};
    };
    struct Row {
        int turn;
        float hp;
        bool polkovnik;
        std::pair<int, int> voice;
        const char* picture;
    };
    const Row rows[] = {{10, 1000, false, {28, 27}, "boss2"},       {11, 150000, true, {26, 25}, "boss2"},
                        {12, 150000, true, {26, 25}, "boss2"},      {14, 150000, true, {26, 25}, "boss2"},
                        {15, 1000, true, {28, 27}, "boss2_exam"},   {16, 1000, true, {28, 27}, "boss2_exam"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.turn);
        c.AttNum = r.turn;
        c.BattlePhase();
        EXPECT_EQ(c.description.BossHp, r.hp);
        EXPECT_EQ(c.description.PolkovnikWas, r.polkovnik);
        EXPECT_EQ(voices(), r.voice);
        EXPECT_EQ(figure->sprite, game::sprite(r.picture));
    }
}

// While shielded no hit can end the battle; once the shield drops the HP it
// had is back and a hit counts again.
TEST(Boss2Turns, ShieldedHitsCannotEndTheBattle) {
    Story s(StoryOptions().boss2().length(1000));
    game::GlobalController& c = *s.ctl;
    c.description.BossHp = 100;
    c.AttNum = 11;
    c.BattlePhase();
    c.description.damageScale = 3;
    for (int hit = 0; hit < 5; ++hit) {
        c.DMG();
        s.tick();
        ASSERT_NE(s.bar(), nullptr);
        s.bar()->Dmg = 149;
        s.bar()->CapitanWasDameged();
        eng::world().destroy(s.bar()->gameObject());
        s.tick();
    }
    EXPECT_FALSE(s.ending().enabled);
    EXPECT_NEAR(c.description.BossHp, 150000 - 5 * 447, 0.01);
    c.AttNum = 15;
    c.BattlePhase();
    EXPECT_EQ(c.description.BossHp, 100);
    c.DMG();
    s.tick();
    s.bar()->Dmg = 40;
    s.bar()->CapitanWasDameged();
    EXPECT_TRUE(s.ending().enabled);
    EXPECT_EQ(c.AttNum, 100500);
}

}  // namespace

// Practice: the list comes from the modes' own tables, every listed attack
// starts alone and comes back to the panel, hits are counted without an end,
// and nothing is kept: no record, trophy or achievement.
#include <gtest/gtest.h>

#include <set>

#include "game/arena/timed/arena_s.h"
#include "game/arena/wave/att_controller.h"
#include "game/arena/wave/bonus_round.h"
#include "game/arena/wave/wave_table.h"
#include "game/attacks/story/boss1_table.h"
#include "game/attacks/common/attack_base.h"
#include "game/attacks/story/boss2_attacks.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/pref_keys.h"
#include "engine/assets.h"
#include "engine/render.h"
#include "game/heart/battle_box.h"
#include "game/practice/practice_panel.h"
#include "game/attacks/story/boss2_quiz.h"
#include "game/story/global_controller.h"
#include "game/text.h"
#include "tests/practice/practice_fixture.h"

namespace {

using practicetest::PracticeWorld;
namespace practice = game::practice;
using practice::Mode;

class Practice : public PracticeWorld {};

std::vector<std::pair<int, std::string>> rowsOf(const game::TurnTable& t) {
    std::vector<std::pair<int, std::string>> out;
    for (size_t i = 0; i < t.size(); ++i)
        if (game::Attack* a = t[i].get()) out.push_back({int(i), a->typeName()});
    return out;
}

std::vector<std::pair<int, std::string>> listed(Mode m) {
    std::vector<std::pair<int, std::string>> out;
    for (const practice::Entry& e : practice::entriesOf(m)) out.push_back({e.row, e.attack});
    return out;
}

// The list is what each mode's own scene puts in its table, row by row.
TEST_F(Practice, TheListIsEachModesOwnTable) {
    {
        w.loadSceneNow("Vurdalak");
        const game::BossDescription& d = w.find("Canvas")->get<game::GlobalController>()->description;
        game::TurnTable t;
        for (const game::BossTurn& turn : d.turns) t.push_back(turn.attack);
        EXPECT_EQ(listed(Mode::Boss1), rowsOf(t));
        EXPECT_EQ(listed(Mode::Boss1).size(), game::boss1Rows().size());
        EXPECT_EQ(listed(Mode::Boss1)[8], (std::pair<int, std::string>{8, "Attack10"}));
    }
    {
        w.loadSceneNow("WaveArena");
        const auto& attacks = w.find("Canvas")->get<game::AttController>()->Attacks;
        EXPECT_EQ(listed(Mode::Wave), rowsOf(attacks));
        EXPECT_EQ(listed(Mode::Wave).size(), game::waveRows().size());
    }
    std::vector<std::pair<int, std::string>> spawners;
    for (size_t i = 0; i < game::ArenaS::spawners().size(); ++i)
        spawners.push_back({int(i), game::ArenaS::spawners()[i].name});
    EXPECT_EQ(listed(Mode::Timed), spawners);
    EXPECT_EQ(spawners.size(), 6u);

    // The second boss's rows are those its turn table fills; empty ones are left out.
    {
        eng::World w2;
        eng::GameObject& canvas = w2.create("Canvas");
        auto& host = canvas.add<practice::PracticeRun>();
        game::AudioManagare& sd = game::addAudioManagare(w2);
        game::BattleBox box = game::buildBattleBox(w2, game::kBoss2BoxCentre, game::kBoss2BoxBase, game::kBoss2DefaultBox);
        game::StickParts stick = game::buildStick(w2, {90, 70, 0}, true);
        eng::GameObject& heart = game::buildHeart(w2, game::kBoss2BoxCentre, game::HeartRules::story(), &sd, stick.stick).gameObject();
        eng::GameObject& attacker = w2.create("Attacker");
        game::Boss2Setup s;
        s.canvas = host.ref<eng::Component>();
        s.sd = sd.ref<game::AudioManagare>();
        s.bigPlane = box.plane->ref();
        s.heart = heart.ref();
        game::TurnTable t(game::kBoss2Turns);
        game::addBoss2Attacks(w2, attacker, s, t);
        EXPECT_EQ(listed(Mode::Boss2), rowsOf(t));
    }
    // Mode by mode, in the panel's order.
    std::vector<Mode> order;
    for (const practice::Entry& e : practice::catalogue())
        if (order.empty() || order.back() != e.mode) order.push_back(e.mode);
    std::vector<Mode> want;
    for (Mode m : practice::kModes)
        if (!practice::entriesOf(m).empty()) want.push_back(m);
    EXPECT_EQ(order, want);
}

// Each listed attack starts alone in its practice, with the heart in its box;
// leaving by the back key comes to the panel on that attack.
TEST_F(Practice, EveryListedAttackStartsAndBackComesToThePanel) {
    start();
    const Kept before = kept();
    for (const practice::Entry& e : practice::catalogue()) {
        SCOPED_TRACE(button(e));
        open(e);
        ASSERT_EQ(w.sceneName(), "Practice");
        practice::PracticeRun* r = run();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ModeNum, int(e.mode));
        EXPECT_EQ(r->Row, e.row);
        w.ticks(30);
        if (e.mode == Mode::Timed) {
            EXPECT_TRUE(r->Spawner) << "the drill runs the arena's spawner";
        } else {
            game::Attack* a = r->Chosen.get();
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->typeName(), e.attack);
            // Alone: no other attack of the mode runs.
            for (eng::GameObject* o : w.objects())
                for (auto& c : o->components()) {
                    auto* other = dynamic_cast<game::Attack*>(c.get());
                    // The exam runs other attacks as its stages.
                    auto* stage = dynamic_cast<game::BossTwoAttack*>(other);
                    auto* quiz = dynamic_cast<game::Oprosi*>(other);
                    if ((stage && stage->FromCap) || (quiz && quiz->FromCap)) continue;
                    if (other && other != a) {
                        EXPECT_FALSE(other->enabled) << other->typeName();
                    }
                }
        }
        EXPECT_TRUE(shown("heart"));
        EXPECT_FALSE(shown("GameOver"));
        key(eng::Key::X);
        settle();
        ASSERT_EQ(w.sceneName(), "SampleScene");
        EXPECT_TRUE(shown("PracticePanel"));
        EXPECT_NE(textOf("PracticeStatus").find(practice::label(e, game::Variant::russian())), std::string::npos)
            << textOf("PracticeStatus");
        EXPECT_EQ(focused(), button(e)) << "Enter plays it again";
    }
    EXPECT_TRUE(kept() == before);
}

// Played to their ends, every one: attacks that end by themselves come back
// when they do, one that never ends (the first boss's last turn, which also
// reports the secret ending's achievement) after a minute; nothing is kept.
TEST_F(Practice, PlayedToTheEndItComesBackAndKeepsNothing) {
    struct Case {
        Mode mode;
        int row;
        double within;  // seconds
    };
    std::vector<Case> cases;
    for (const practice::Entry& e : practice::catalogue()) cases.push_back({e.mode, e.row, 65});
    start();
    const Kept before = kept();
    for (const Case& c : cases) {
        const practice::Entry* e = practice::find(c.mode, c.row);
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(button(*e));
        open(*e);
        ASSERT_EQ(w.sceneName(), "Practice");
        ASSERT_TRUE(untilMenu(c.within));
        EXPECT_TRUE(shown("PracticePanel"));
        EXPECT_EQ(textOf("PracticeStatus").find("left early"), std::string::npos);
        EXPECT_FALSE(game::services().isUnlocked(game::GPGSIds::achievement_secret_end));
    }
    EXPECT_TRUE(kept() == before);
    // Reports work again outside practice.
    EXPECT_FALSE(game::services().held());
}

// The heart that never moves is hit again and again: the counter runs down to
// 0 and stays there, the hits go on counting, no defeat ends the practice.
TEST_F(Practice, HitsAreCountedAndTheHpNeverEndsTheRun) {
    const practice::Entry* e = practice::find(Mode::Wave, 16);
    ASSERT_NE(e, nullptr);
    open(*e);
    practice::PracticeRun* r = run();
    ASSERT_NE(r, nullptr);
    int hits = 0;
    bool sawZero = false;
    std::string hitsLabel;
    for (int i = 0; i < 70 * 60 && w.sceneName() == "Practice"; ++i) {
        w.tick();
        if (w.sceneName() != "Practice" || run()->mapShown()) break;
        r = run();
        EXPECT_GE(r->Hp, 0);
        EXPECT_GE(r->Hits, hits);
        hits = r->Hits;
        hitsLabel = textOf("Hits");
        sawZero = sawZero || r->Hp == 0;
        EXPECT_FALSE(shown("GameOver"));
    }
    EXPECT_TRUE(sawZero);
    EXPECT_GT(hits, 18) << "more hits than 36 HP allow";
    EXPECT_EQ(hitsLabel, "Попаданий: " + std::to_string(hits));
    ASSERT_TRUE(untilMenu(1));
    EXPECT_NE(textOf("PracticeStatus").find("Попаданий: " + std::to_string(hits)), std::string::npos);
}

// A quiz practised alone has its questions, asks more than one of them, and
// says after each answer whether it was right.
TEST_F(Practice, AQuizSaysRightOrWrongAndAsksSeveralQuestions) {
    struct Case {
        Mode mode;
        int row;
        int atLeast;  // questions asked
    };
    const std::string right = game::line("practice", "quiz_right", game::Variant::russian());
    const std::string wrong = game::line("practice", "quiz_wrong", game::Variant::russian());
    for (Case c : {Case{Mode::Wave, 14, 4}, Case{Mode::Boss2, 5, 2}, Case{Mode::Boss2, 8, 4}}) {
        SCOPED_TRACE(::testing::Message() << practice::modeName(c.mode) << " " << c.row);
        const practice::Entry* e = practice::find(c.mode, c.row);
        ASSERT_NE(e, nullptr);
        open(*e);
        w.ticks(30);
        int asked = 0;
        for (; asked < 30 && w.sceneName() == "Practice"; ++asked) {
            ASSERT_FALSE(textOf("Qwestion").empty());
            practice::PracticeRun* r = run();
            // Right answers and wrong ones by turns.
            const bool answerRight = asked % 2 == 0;
            std::string zone;
            if (auto* q = dynamic_cast<game::Oprosi*>(r->Chosen.get())) {
                int t = q->TrueAnswer.at(size_t(q->Qnum));
                zone = "Otvet" + std::to_string(answerRight ? t : (t + 1) % 4);
            } else if (auto* b = dynamic_cast<game::BonusRaund*>(r->Chosen.get())) {
                int z = b->rightZones().at(size_t(b->Qnum));
                zone = "Zone" + std::to_string(answerRight ? z : z % 4 + 1);
            }
            eng::GameObject* z = w.find(zone);
            ASSERT_NE(z, nullptr) << zone;
            w.find("heart")->transform.setPosition(z->transform.position());
            w.tick();
            EXPECT_EQ(textOf("DialogText"), answerRight ? right : wrong) << asked;
            w.ticks(5);
        }
        EXPECT_GE(asked, c.atLeast);
        ASSERT_TRUE(untilMenu(1));
    }
}

// The practice speed is the practice's alone: the menu and the battles keep theirs.
TEST_F(Practice, TheSpeedIsForPracticeOnly) {
    struct Case {
        int stored;
        float scale;
    };
    for (const Case& c : {Case{50, 0.5f}, Case{75, 0.75f}, Case{100, 1.0f}, Case{60, 1.0f}}) {
        game::prefs().SetInt(game::keys::kPrSpeed, c.stored);
        open(*practice::find(Mode::Boss1, 0));
        EXPECT_FLOAT_EQ(w.timeScale(), c.scale) << c.stored;
        key(eng::Key::X);
        settle();
        EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
        w.loadSceneNow("TimedArena");
        w.tick();
        EXPECT_FLOAT_EQ(w.timeScale(), 1.0f);
        start();
    }
}

// The story attacks ask their host for lines, colours, the figure and quiz
// results; the practice answers harmlessly and a quiz's win ends it.
TEST_F(Practice, TheHostAnswersWhatStoryAttacksAsk) {
    open(*practice::find(Mode::Boss1, 0));
    practice::PracticeRun* r = run();
    ASSERT_NE(r, nullptr);
    game::StoryHost& h = *r;
    h.SpecQwote("ну что, поехали");
    EXPECT_EQ(textOf("DialogText"), "ну что, поехали");
    EXPECT_NE(h.bossFigure(), nullptr);
    EXPECT_EQ(h.extraFigure(), nullptr) << "the first boss has no second figure";
    ASSERT_EQ(h.bossSkins().size(), 1u);
    h.setWasAttacked(false);
    h.DSkip3();
    const int hp = r->Hp;
    h.loseHp(50);
    w.tick();
    EXPECT_EQ(run()->Hp, 0);
    EXPECT_EQ(run()->Hits, 1);
    (void)hp;
    run()->winNow();
    settle();
    EXPECT_EQ(w.sceneName(), "SampleScene");
    EXPECT_TRUE(shown("PracticePanel"));
}

}  // namespace

// Every listed attack has a written title in both languages, named by its
// turn table row, its own within its mode, and the list shows it with the
// turn counted from 1.
TEST(PracticeTitles, EveryEntryHasItsOwnTitleInBothLanguages) {
    for (game::Variant v : {game::Variant::russian(), game::Variant::english()}) {
        std::set<std::string> seen;
        for (const practice::Entry& e : practice::catalogue()) {
            const std::string key = std::string(practice::modeName(e.mode)) + "_" + std::to_string(e.row);
            const std::string& title = game::line("practice_titles", key, v);
            // The entry's title is its turn table row's.
            EXPECT_EQ(e.title, key);
            EXPECT_EQ(practice::titleKey(e.mode, e.row), key);
            EXPECT_FALSE(title.empty()) << key << (v.rus ? " ru" : " en");
            EXPECT_TRUE(seen.insert(key.substr(0, key.find('_')) + title).second) << "two entries called " << title;
            EXPECT_EQ(practice::label(e, v), std::to_string(e.row + 1) + "  " + title);
        }
    }
}

namespace {

// Every entry of the panel fits its button on one line, in both languages,
// at a size still worth reading; short ones keep the panel's usual size.
TEST(PracticePanelLabels, EveryEntryFitsItsButtonOnOneLine) {
    for (bool rus : {false, true}) {
        SCOPED_TRACE(rus ? "Russian" : "English");
        eng::World w;
        game::prefs().openMemory();
        eng::GameObject& p = practice::buildPracticePanel(w, rus, std::nullopt);
        int entries = 0;
        for (eng::GameObject* o : w.objects()) {
            const std::string& n = o->name();
            if (n.rfind("Practice", 0) != 0 || n.find('_') == std::string::npos || n.find("Frame") != std::string::npos)
                continue;
            const eng::Text* t = o->get<eng::Text>();
            const eng::UIRect* r = o->get<eng::UIRect>();
            if (!t || !r) continue;
            if (n.rfind("PracticeMore", 0) != 0) ++entries;  // a page's turn is no entry, but fits too
            EXPECT_GE(t->fontSize, 7) << t->text;
            EXPECT_LE(practice::lineWidth(t->text, t->fontSize), r->size.x - 8) << t->text;
            if (practice::lineWidth(t->text, 9) <= r->size.x - 8) {
                EXPECT_EQ(t->fontSize, 9) << t->text;
            }
        }
        EXPECT_EQ(entries, int(practice::catalogue().size()));
        (void)p;
    }
}

// Up to 20 entries stand on the panel itself; more take pages of 19, the
// twentieth place of each turning to the next.
TEST(PracticePanelPages, TwentyFitThePanelMoreTakePagesOfNineteen) {
    struct Case { size_t count; size_t pages; size_t k; practice::EntryPlace at; };
    for (Case c : {Case{1, 0, 0, {0, 0}}, Case{20, 0, 19, {0, 19}}, Case{21, 2, 18, {0, 18}}, Case{21, 2, 19, {1, 0}},
                   Case{21, 2, 20, {1, 1}}, Case{38, 2, 37, {1, 18}}, Case{39, 3, 38, {2, 0}}}) {
        EXPECT_EQ(practice::pageCount(c.count), c.pages) << c.count;
        EXPECT_EQ(practice::entryPlace(c.k, c.count), c.at) << c.k << " of " << c.count;
    }
    EXPECT_EQ(practice::pageCount(0), 0u);
}

// A turn shows the next page alone (from the last, the first again) with its
// own turn focused; a mode without pages ignores it.
TEST(PracticePanelPages, ATurnShowsTheNextPageAndKeepsTheFocusInPlace) {
    eng::World w;
    auto& panel = w.create("PracticePanel").add<practice::PracticePanel>();
    const size_t wave = size_t(Mode::Wave);
    panel.Pages.resize(std::size(practice::kModes));
    panel.Turns.resize(std::size(practice::kModes));
    panel.Page.assign(std::size(practice::kModes), 0);
    std::vector<eng::GameObject*> pages;
    for (int n = 0; n < 3; ++n) {
        eng::GameObject& pg = w.create("Page" + std::to_string(n));
        pg.setActive(n == 0);
        eng::GameObject& turn = w.create("Turn" + std::to_string(n), &pg);
        panel.Pages[wave].push_back(pg.ref());
        panel.Turns[wave].push_back(turn.add<eng::Button>().ref<eng::Button>());
        pages.push_back(&pg);
    }
    for (int want : {1, 2, 0, 1}) {
        panel.turnPage(Mode::Wave);
        EXPECT_EQ(panel.Page[wave], want);
        for (int n = 0; n < 3; ++n) EXPECT_EQ(pages[size_t(n)]->activeSelf(), n == want) << want;
        EXPECT_EQ(w.focusedButton(), panel.Turns[wave][size_t(want)].get()) << want;
    }
    panel.turnPage(Mode::Boss1);
    EXPECT_EQ(panel.Page[size_t(Mode::Boss1)], 0);
    EXPECT_EQ(panel.Page[wave], 1);
}

// The estimate follows the font: wider for capitals and Cyrillic, spaces narrow.
TEST(PracticePanelLabels, WidthGrowsWithTheTextAndItsSize) {
    EXPECT_FLOAT_EQ(practice::lineWidth("", 9), 0);
    EXPECT_LT(practice::lineWidth("a b", 9), practice::lineWidth("abc", 9));
    EXPECT_LT(practice::lineWidth("abc", 9), practice::lineWidth("ABC", 9));
    EXPECT_LT(practice::lineWidth("abc", 9), practice::lineWidth("абв", 9));
    EXPECT_LT(practice::lineWidth("abc", 8), practice::lineWidth("abc", 9));
    EXPECT_EQ(practice::fittedFontSize("1  Herons", 86), 9);
    EXPECT_EQ(practice::fittedFontSize(std::string(200, 'x'), 86), 7);
}

}  // namespace

namespace {

class PracticeLines : public PracticeWorld {};

// What a boss says in practice, and the title, stay clear of every figure on the stage.
TEST_F(PracticeLines, TheBossLineIsNotAcrossAFace) {
    struct Case {
        Mode mode;
        int row;
        double at;  // seconds in: the line is said and the figures are out
    };
    for (Case c : {Case{Mode::Boss1, 16, 8}, Case{Mode::Boss2, 10, 6}}) {
        SCOPED_TRACE(::testing::Message() << practice::modeName(c.mode) << " " << c.row);
        open(*practice::find(c.mode, c.row));
        w.ticks(int(c.at * 60));
        ASSERT_FALSE(textOf("DialogText").empty());
        int figures = 0;
        for (const char* name : {"Vurdal0", "Boss", "DopBoss"}) {
            eng::GameObject* f = w.find(name);
            if (!f) continue;
            ++figures;
            const eng::SpriteAsset* a = eng::assets().sprite(f->get<eng::SpriteRenderer>()->sprite);
            ASSERT_NE(a, nullptr);
            const eng::Vec3 s = f->transform.localScale;
            const eng::Vec2 fp = f->transform.position().xy(), fh{a->w * s.x / a->ppu / 2, a->h * s.y / a->ppu / 2};
            for (const char* text : {"DialogText", "PracticeTitle"}) {
                eng::GameObject* t = w.find(text);
                const eng::Vec2 tp = t->transform.position().xy(), th = t->get<eng::UIRect>()->size * 0.5f;
                const bool apart = tp.x + th.x <= fp.x - fh.x || fp.x + fh.x <= tp.x - th.x ||
                                   tp.y + th.y <= fp.y - fh.y || fp.y + fh.y <= tp.y - th.y;
                EXPECT_TRUE(apart) << text << " over " << name;
            }
        }
        EXPECT_EQ(figures, c.mode == Mode::Boss2 ? 2 : 1);
        key(eng::Key::X);
        settle();
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/frontend/gpgs_ids.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/attacks/story/boss2_quiz.h"
#include "game/story/boss.h"
#include "game/story/global_controller.h"
#include "tests/attacks_story/boss2_fixture.h"

using testing_support::Boss2Scene;

namespace {

constexpr eng::Vec3 kC = Boss2Scene::kCentre;

game::Oprosi& quizOf(Boss2Scene& s) {
    auto* q = s.host->get<game::Oprosi>();
    EXPECT_NE(q, nullptr);
    return *q;
}

// Null when no such object is found: answer() turns that into a failure, heartInZone() into false.
eng::GameObject* zone(Boss2Scene& s, int k) { return s.w.find("Otvet" + std::to_string(k)); }

// Loads quiz `n` and starts it as the controller does (or the exam, with its flag).
game::Oprosi& startQuiz(Boss2Scene& s, int n, bool fromCap = false) {
    // The texts must be in place before the start, which puts the first question on show. The flag
    // is set last, and the quiz has cleared it again by its end.
    game::Oprosi& q = quizOf(s);
    game::QuizSet set = game::boss2Quiz(n);
    q.load(set.answers, set.questions, set.right);
    s.start("Oprosi");
    q.FromCap = fromCap;
    return q;
}

// The heart steps into the zone of answer k: one entry, one answer.
void answer(Boss2Scene& s, int k) {
    eng::GameObject* z = zone(s, k);
    ASSERT_NE(z, nullptr) << "zone " << k << " is not shown";
    game::Oprosi* q = s.host->get<game::Oprosi>();
    // Compared as a difference, since GlobIter does not go back to 0 between quizzes. A failed
    // ASSERT leaves this helper, not the test that called it.
    int before = q->GlobIter;
    // A frame where it is, so it has left the zone it touched last.
    s.w.tick();
    s.heart->transform.setPosition(z->transform.position());
    s.w.tick();
    ASSERT_EQ(q->GlobIter, before + 1) << "zone " << k;
}

// Whether the heart's collider overlaps zone k's box.
bool heartInZone(Boss2Scene& s, int k) {
    eng::GameObject* z = zone(s, k);
    if (!z) return false;
    eng::Vec3 h = s.heart->transform.position(), c = z->transform.position();
    // The heart counts as a square of half side 3.5. With a zone 20 wide, the centres must be less
    // than 10 + 3.5 = 13.5 apart in x, and likewise in y; edges that merely touch are no overlap.
    eng::Vec2 half = z->get<eng::BoxCollider>()->size() * 0.5f;
    const float heart = 3.5f;
    return std::abs(h.x - c.x) < half.x + heart && std::abs(h.y - c.y) < half.y + heart;
}

// A missing object or one without text gives an empty string, so a comparison with a real text
// fails instead of crashing.
std::string label(Boss2Scene& s, const std::string& name) {
    eng::GameObject* o = s.w.find(name);
    return o && o->get<eng::Text>() ? o->get<eng::Text>()->text : std::string();
}

TEST(Oprosi, StartShowsTheFirstQuestionInAWideBoxWithTheHeartClearOfEveryZone) {
    Boss2Scene s;
    // Moved off the middle first, so that finding it at kC afterwards proves the start put it
    // there.
    s.heart->transform.setPosition({kC.x + 40, kC.y - 20, 0});
    game::Oprosi& q = startQuiz(s, 1);
    EXPECT_EQ(s.boxSize(), (eng::Vec2{40, 53}));
    EXPECT_EQ(s.heart->transform.position(), kC);
    EXPECT_EQ(q.KolvoQw, 2);
    EXPECT_EQ(q.Qnum, 0);
    ASSERT_NE(s.w.find("FoRQwest"), nullptr);
    ASSERT_NE(s.w.find("FoRQwest2"), nullptr);
    EXPECT_EQ(label(s, "Qwestion"), q.Qwest[0]);
    // Answers lie in one flat list, four to a question, so the first question's are entries 0 to
    // 3.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(label(s, "Var" + std::to_string(k)), q.Answer[size_t(k)]);
        EXPECT_FALSE(heartInZone(s, k)) << k;
    }
    // A few still frames answer nothing.
    s.w.ticks(30);
    EXPECT_EQ(q.GlobIter, 0);
    // Every zone lies where the heart can reach it (inside the walls).
    const float halfW = game::kBoss2BoxBase.x * 40 / 2, halfH = game::kBoss2BoxBase.y * 53 / 2;
    // The limits are the box's base size times the checked 40 by 53 scale, halved. Zone centres
    // are compared, not their edges.
    for (int k = 0; k < 4; ++k) {
        eng::Vec3 z = zone(s, k)->transform.position();
        EXPECT_LT(std::abs(z.x - kC.x), halfW) << k;
        EXPECT_LT(std::abs(z.y - kC.y), halfH) << k;
    }
}

struct QuizCase {
    int quiz;
    std::vector<int> answers;
    int hpLost;
};

TEST(Oprosi, RecordsEveryAnswerAndChargesOneHpPerWrongOne) {
    // Quiz, answers given, HP lost. Quiz 2 wants 3 four times, so 0, 3, 1, 3 misses the first and
    // third questions and costs 2.
    const QuizCase cases[] = {
        {1, {1, 2}, 0}, {1, {0, 2}, 1}, {1, {3, 3}, 2}, {2, {3, 3, 3, 3}, 0}, {2, {0, 3, 1, 3}, 2}, {3, {1}, 0},
        {3, {2}, 1},
    };
    for (const QuizCase& c : cases) {
        SCOPED_TRACE("quiz " + std::to_string(c.quiz) + " first answer " + std::to_string(c.answers[0]));
        Boss2Scene s;
        game::Oprosi& q = startQuiz(s, c.quiz);
        for (size_t i = 0; i < c.answers.size(); ++i) {
            answer(s, c.answers[i]);
            EXPECT_EQ(q.GlobIter, int(i) + 1);
            // The index i fits because every case has a new scene, whose record starts empty.
            EXPECT_EQ(q.ForPalyer[i], c.answers[i]);
            // Back in the middle, the next question up.
            EXPECT_EQ(s.heart->transform.position(), kC);
            if (i + 1 < c.answers.size()) {
                EXPECT_EQ(label(s, "Qwestion"), q.Qwest[i + 1]);
            }
        }
        EXPECT_EQ(s.story->menus, 0);
        EXPECT_EQ(s.story->hpLost, c.hpLost);
        // The flag outlasts a later right answer: 0 then 2 in quiz 1 ends on a right one and still
        // reads as hit.
        bool hit = s.heart->get<eng::Animator>()->getBool("IsHit");
        EXPECT_EQ(hit, c.hpLost > 0);
        // The end comes on the frame after the last answer.
        s.w.tick();
        EXPECT_EQ(s.story->menus, 1);
        EXPECT_FALSE(q.enabled);
        EXPECT_EQ(s.w.find("FoRQwest"), nullptr);
        EXPECT_EQ(s.w.find("FoRQwest2"), nullptr);
        // No single quiz wins here, not even one answered without a mistake; the win needs the
        // record of both.
        EXPECT_EQ(s.story->wins, 0);
    }
}

TEST(Oprosi, ARightAnswerIsSilentAWrongOnePlaysTheHitSound) {
    Boss2Scene s;
    startQuiz(s, 1);
    // Throws away what the start played, so the next call returns the sounds of one answer.
    game::takePlayedSounds();
    answer(s, 1);
    std::vector<int> right = game::takePlayedSounds();
    answer(s, 0);
    std::vector<int> wrong = game::takePlayedSounds();
    EXPECT_EQ(std::count(right.begin(), right.end(), 19), 0);
    EXPECT_EQ(std::count(wrong.begin(), wrong.end(), 19), 1);
}

TEST(Oprosi, EachEntryIsOneAnswerAndTheHeartLeavesTheZoneAtOnce) {
    Boss2Scene s;
    game::Oprosi& q = startQuiz(s, 2);
    answer(s, 3);
    EXPECT_EQ(s.heart->transform.position(), kC);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(heartInZone(s, k)) << k;
    // Ten idle frames would show a second answer if the heart were still touching the zone.
    s.w.ticks(10);
    EXPECT_EQ(q.GlobIter, 1);
    // Steered back in, it answers the next question.
    answer(s, 3);
    EXPECT_EQ(q.Qnum, 2);
    EXPECT_EQ(s.story->hpLost, 0);
}

// Quiz 1 then quiz 2, with the record of the first six answers.
void playQuizzes(Boss2Scene& s, const std::vector<int>& six) {
    startQuiz(s, 1);
    answer(s, six[0]);
    answer(s, six[1]);
    // Lets quiz 1 close before quiz 2 is loaded into the same component.
    s.w.tick();
    startQuiz(s, 2);
    for (int i = 2; i < 6; ++i) answer(s, six[size_t(i)]);
    s.w.tick();
}

TEST(Oprosi, TheRightRecordAfterTheSecondQuizWinsAtOnce) {
    struct Case {
        std::vector<int> six;
        int wins;
    };
    // The winning row is quiz 1's right answers, 1 and 2, followed by quiz 2's four 3s. One slip
    // at either end is enough to lose it.
    const Case cases[] = {
        {{1, 2, 3, 3, 3, 3}, 1},
        {{1, 2, 3, 3, 3, 0}, 0},
        {{0, 2, 3, 3, 3, 3}, 0},
        {{3, 3, 3, 3, 3, 3}, 0},
    };
    for (const Case& c : cases) {
        // Packs the first, second and sixth answers into one number: the first row reads 120003,
        // the second 120000.
        SCOPED_TRACE(c.six[0] * 100000 + c.six[1] * 10000 + c.six[5]);
        Boss2Scene s;
        playQuizzes(s, c.six);
        EXPECT_EQ(quizOf(s).GlobIter, 6);
        EXPECT_EQ(s.story->wins, c.wins);
        // The menu opened first, then the ending (the fake counts both).
        EXPECT_EQ(s.story->menus, 2);
    }
}

TEST(Oprosi, TheFilmAnswersEarnTheAchievementOnTheExamsQuizUnlessOnTheGentleDifficulty) {
    struct Case {
        std::vector<int> seven;
        int df;
        bool unlocked;
    };
    // The first two rows differ in answers three to five and both unlock, so those are free here.
    // The later rows change one thing each from the first: the difficulty, the second answer, the
    // seventh.
    const Case cases[] = {
        {{3, 3, 0, 1, 2, 3, 3}, 1, true},
        {{3, 3, 3, 3, 3, 3, 3}, 2, true},
        {{3, 3, 0, 1, 2, 3, 3}, 0, false},
        {{3, 2, 0, 1, 2, 3, 3}, 1, false},
        {{3, 3, 0, 1, 2, 3, 1}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.df) + " " + std::to_string(c.seven[1]) + std::to_string(c.seven[6]));
        Boss2Scene s;
        // Starts from a fresh store, so an unlock from an earlier case cannot carry over.
        game::services().openMemory();
        game::prefs().SetInt("Df", c.df);
        std::vector<int> six(c.seven.begin(), c.seven.begin() + 6);
        playQuizzes(s, six);
        EXPECT_FALSE(game::services().isUnlocked(game::GPGSIds::achievement_so_it_was_in_the_movie));
        game::Oprosi& q = startQuiz(s, 3, true);
        answer(s, c.seven[6]);
        s.w.tick();
        EXPECT_EQ(q.GlobIter, 7);
        EXPECT_EQ(game::services().isUnlocked(game::GPGSIds::achievement_so_it_was_in_the_movie), c.unlocked);
        EXPECT_FALSE(q.FromCap);
        EXPECT_EQ(s.story->wins, 0);
    }
}

TEST(Oprosi, TextsComeInThePlayersLanguageWithTheTableOfRightAnswers) {
    const int sizes[3] = {2, 4, 1};
    for (int rus : {1, 0}) {
        game::prefs().openMemory();
        game::loadContent();
        game::prefs().SetInt("Rus", rus);
        for (int n = 1; n <= 3; ++n) {
            game::QuizSet q = game::boss2Quiz(n);
            ASSERT_EQ(q.questions.size(), size_t(sizes[n - 1])) << n;
            EXPECT_EQ(q.answers.size(), 4 * q.questions.size()) << n;
            EXPECT_EQ(q.right.size(), q.questions.size()) << n;
            for (const std::string& a : q.answers) EXPECT_FALSE(a.empty());
            // Many Cyrillic letters begin with the byte D0 in UTF-8, and plain ASCII text never
            // holds it, so one byte tells the languages apart.
            bool cyrillic = q.questions[0].find("\xD0") != std::string::npos;
            EXPECT_EQ(cyrillic, rus == 1) << n;
        }
    }
    // Answer numbers count from 0, like the zones.
    EXPECT_EQ(game::boss2Quiz(1).right, (std::vector<int>{1, 2}));
    EXPECT_EQ(game::boss2Quiz(2).right, (std::vector<int>{3, 3, 3, 3}));
    EXPECT_EQ(game::boss2Quiz(3).right, (std::vector<int>{1}));
}

// The real controller: its NewOpros loads the host's quiz, and a wrong answer
// at 1 HP ends in defeat while the quiz goes on.
struct RealController {
    Boss2Scene s;
    game::GlobalController* g = nullptr;
    RealController() {
        eng::GameObject& o = s.w.create("StoryController");
        g = &o.add<game::GlobalController>();
        // Switched off; the tests call its methods directly instead.
        g->setEnabled(false);
        g->setBoss(game::boss2Description());
        g->Hurt = s.story->Hurt;
        g->BigPlane = s.story->BigPlane;
        g->Jostik = s.story->Jostik;
        g->WavesContr = s.host->ref();
        g->HpMax = 24;
        eng::GameObject& over = s.w.create("GameOver");
        over.setActive(false);
        g->GameOver = over.ref();
    }
};

TEST(Oprosi, TheControllersNewOprosLoadsTheQuizOfItsHost) {
    RealController r;
    game::Oprosi& q = quizOf(r.s);
    // A stale value, so that 0 after the load proves the reset.
    q.Qnum = 5;
    r.g->NewOpros({"a", "b", "c", "d", "e", "f", "g", "h"}, {"q1", "q2"}, {0, 3});
    EXPECT_EQ(q.Qnum, 0);
    EXPECT_EQ(q.KolvoQw, 2);
    EXPECT_EQ(q.Qwest, (std::vector<std::string>{"q1", "q2"}));
    EXPECT_EQ(q.Answer.size(), 8u);
    EXPECT_EQ(q.TrueAnswer, (std::vector<int>{0, 3}));
    // Turns 5 and 8 load the first and the second quiz right before they start.
    const game::BossDescription d = game::boss2Description();
    ASSERT_TRUE(d.turns[5].before);
    ASSERT_TRUE(d.turns[8].before);
    // Runs the turn's preparation by itself, without playing the turn.
    d.turns[5].before(*r.g);
    EXPECT_EQ(q.Qwest, game::boss2Quiz(1).questions);
    d.turns[8].before(*r.g);
    EXPECT_EQ(q.Qwest, game::boss2Quiz(2).questions);
    EXPECT_EQ(q.TrueAnswer, (std::vector<int>{3, 3, 3, 3}));
}

TEST(Oprosi, AWrongAnswerAtOneHpShowsTheDefeatAndTheQuizGoesOn) {
    RealController r;
    r.g->Hp = 1;
    game::Oprosi& q = quizOf(r.s);
    game::QuizSet set = game::boss2Quiz(1);
    q.load(set.answers, set.questions, set.right);
    game::launchAttack(q, r.g->attackContext());
    q.IsAnswered(0);
    // HP stays at 1 rather than falling to 0; the defeat shows in IsGameOver.
    EXPECT_EQ(r.g->Hp, 1);
    EXPECT_TRUE(r.g->IsGameOver);
    EXPECT_EQ(q.Qnum, 1);
    EXPECT_EQ(label(r.s, "Qwestion"), set.questions[1]);
    // The right answer to the second and last question; the quiz then closes on the next tick,
    // defeat or not.
    q.IsAnswered(2);
    EXPECT_EQ(q.GlobIter, 2);
    r.s.w.tick();
    EXPECT_FALSE(q.enabled);
}

}  // namespace

namespace {

// Sends the events in a single frame and ticks it. A key pressed this way stays held over later
// ticks until its KeyUp.
void keys(eng::World& w, eng::InputEvent::Type t, std::initializer_list<eng::Key> ks) {
    eng::InputFrame f;
    for (eng::Key k : ks) f.events.push_back({t, 0, 0, k});
    w.tick(f);
}

// A stick held after an answer does not walk the heart into the next
// question's zone: it waits in the middle until the push ends.
TEST(Oprosi, AHeldStickGivesOneAnswerUntilItIsLetGo) {
    Boss2Scene s;
    game::Oprosi& q = startQuiz(s, 2);
    s.w.ticks(30);  // the player reads the question
    keys(s.w, eng::InputEvent::KeyDown, {eng::Key::Right, eng::Key::Up});
    // Five seconds at 60 ticks each, ample time to reach a second zone if the held push still
    // moved the heart.
    s.w.ticks(5 * 60);
    EXPECT_EQ(q.GlobIter, 1);
    EXPECT_EQ(q.Qnum, 1);
    EXPECT_EQ(s.heart->transform.position(), kC);
    // Let go, then a fresh push answers the question now shown.
    keys(s.w, eng::InputEvent::KeyUp, {eng::Key::Right, eng::Key::Up});
    s.w.ticks(3);
    keys(s.w, eng::InputEvent::KeyDown, {eng::Key::Right, eng::Key::Up});
    s.w.ticks(3 * 60);
    EXPECT_EQ(q.GlobIter, 2);
    // Right and up together lead to zone 1. It is a wrong answer in quiz 2, which does not matter
    // to the count.
    EXPECT_EQ(q.ForPalyer[0], 1);
    EXPECT_EQ(q.ForPalyer[1], 1);
}

// A push already going on when the quiz opens does not answer its first question.
TEST(Oprosi, APushFromBeforeTheQuizDoesNotAnswerIt) {
    Boss2Scene s;
    keys(s.w, eng::InputEvent::KeyDown, {eng::Key::Left, eng::Key::Down});
    s.w.ticks(10);
    game::Oprosi& q = startQuiz(s, 1);
    s.w.ticks(4 * 60);
    EXPECT_EQ(q.GlobIter, 0);
    // The release and the new press are in consecutive frames: one frame without a push is enough
    // to free the heart.
    keys(s.w, eng::InputEvent::KeyUp, {eng::Key::Left, eng::Key::Down});
    keys(s.w, eng::InputEvent::KeyDown, {eng::Key::Left, eng::Key::Down});
    s.w.ticks(3 * 60);
    EXPECT_EQ(q.GlobIter, 1);
    EXPECT_EQ(q.ForPalyer[0], 2);
}

}  // namespace

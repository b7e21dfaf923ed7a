/*
 * These tests drive the quiz round that sits in slot 14 of the wave arena's attacks, through a
 * real scene. Most start it with startQuiz, swap in five known questions and set Qnum by hand, so
 * that the right zones are known in advance. Answers then go in either through IsAnswered directly
 * or by moving the heart, and the checks read the question number, answer count, score and
 * on-screen text. Ending the round takes one more tick after the last answer, so tests that look
 * for the end tick the world first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/arena/wave/bonus_round.h"
#include "game/frontend/gpgs_ids.h"
#include "tests/arena_wave/attack_table.h"
#include "tests/arena_wave/wave_fixture.h"

using wave_support::WaveScene;

namespace {

// Gives the scene a short run and shields it before starting slot 14. The static_cast is
// unchecked, so it holds only while that slot carries a BonusRaund.
game::BonusRaund* startQuiz(WaveScene& s) {
    s.run(0.1);
    s.shield();
    return static_cast<game::BonusRaund*>(s.startWave(14));
}

// Five made-up questions: question q's right answer is zone q % 4 + 1.
void fiveQuestions(game::BonusRaund* q) {
    // Replaces the English table only, so it has an effect only in scenes that run without the
    // Russian flag. The panel and Qnum keep what the round drew from the full table, which may lie
    // past question 4, so callers set Qnum themselves before answering.
    game::QuestionTable& t = q->QuestionsENG;
    t = {};
    for (int k = 0; k < 5; ++k) {
        t.Qwest.push_back("Q" + std::to_string(k));
        for (int z = 1; z <= 4; ++z) t.Answer.push_back("A" + std::to_string(k) + std::to_string(z));
        // Stored from 0 while zones count from 1: question 2 stores 2 and wants zone 3, and
        // question 4 wraps to 0 and wants zone 1.
        t.TrueAnswer.push_back(k % 4);
    }
    q->KolvoQw = 5;
}

}  // namespace

TEST(WaveQuiz, TheRoundSetsUpItsBoxPanelAndAQuestion) {
    WaveScene s(-1, 3);
    auto* q = startQuiz(s);
    EXPECT_FALSE(s.sc->IsAttack);
    EXPECT_FLOAT_EQ(s.box()->transform.localScale.x, 38);
    EXPECT_FLOAT_EQ(s.box()->transform.localScale.y, 65);
    EXPECT_NE(s.text("Qwestion"), "<hidden>");
    EXPECT_TRUE(s.w.find("FoRQwest2"));
    const game::QuestionTable& en = q->QuestionsENG;
    // The drawn number must be a valid index before the lines below use it on the table.
    ASSERT_GE(q->Qnum, 0);
    ASSERT_LT(q->Qnum, en.size());
    EXPECT_EQ(s.text("Qwestion"), en.Qwest[size_t(q->Qnum)]);
    // Answers lie flat, four to a question, so the third one of question 5 is at 5 * 4 + 2 = 22.
    EXPECT_EQ(s.text("Var3"), en.Answer[size_t(q->Qnum) * 4 + 2]);
    // More questions than the round asks, so runs differ.
    EXPECT_GT(en.size(), q->KolvoQw);
    EXPECT_GE(en.size(), 12);
}

TEST(WaveQuiz, ContentInBothLanguagesLinesUp) {
    WaveScene s(-1, 3);
    // Reads the tables straight from the slot without starting the round.
    auto* q = static_cast<game::BonusRaund*>(s.ac->Attacks[14].get());
    const game::QuestionTable& ru = q->Questions;
    const game::QuestionTable& en = q->QuestionsENG;
    ASSERT_EQ(ru.size(), en.size());
    EXPECT_EQ(ru.Answer.size(), 4 * ru.Qwest.size());
    EXPECT_EQ(en.Answer.size(), 4 * ru.Qwest.size());
    ASSERT_EQ(ru.TrueAnswer.size(), ru.Qwest.size());
    EXPECT_EQ(en.TrueAnswer, ru.TrueAnswer);
    for (int t : ru.TrueAnswer) {
        EXPECT_GE(t, 0);
        EXPECT_LE(t, 3);
    }
    // Where an answer is a number or a name it reads the same in both languages.
    EXPECT_EQ(en.answer(3, en.TrueAnswer[3]), "56");
    EXPECT_EQ(ru.answer(3, ru.TrueAnswer[3]), "56");
}

TEST(WaveQuiz, RussianWhenTheFlagSaysSo) {
    WaveScene s(-1, 3, [] { game::prefs().SetInt("Rus", 1); });
    auto* q = startQuiz(s);
    EXPECT_EQ(s.text("Qwestion"), q->Questions.Qwest[size_t(q->Qnum)]);
}

// Questions run in order from the drawn one to the end without wrapping: a draw of 3 asks
// questions 3 and 4, hence 2, and a draw of 0 asks all 5.
TEST(WaveQuiz, FromTheDrawnQuestionUpToTheLast) {
    struct Case { int draw; int asked; };
    for (Case c : {Case{3, 2}, Case{4, 1}, Case{0, 5}}) {
        WaveScene s(-1, 3);
        auto* q = startQuiz(s);
        fiveQuestions(q);
        q->Qnum = c.draw;
        int asked = 0;
        // The limit of 10 stops the loop if the round never ends; no case here needs more than 5
        // answers.
        while (q->enabled && asked < 10) {
            ++asked;
            q->IsAnswered(1);
            // The round switches itself off in this tick, not in IsAnswered, so the loop condition
            // depends on it.
            s.w.tick();
        }
        EXPECT_EQ(asked, c.asked) << c.draw;
        EXPECT_FALSE(q->enabled);
        EXPECT_EQ(s.text("Qwestion"), "<hidden>");
        EXPECT_FALSE(s.w.find("FoRQwest2"));
        EXPECT_EQ(s.ctl->TimreBeforeAttack, 6);
    }
}

TEST(WaveQuiz, TheEndComesOnTheNextFrame) {
    WaveScene s(-1, 3);
    auto* q = startQuiz(s);
    fiveQuestions(q);
    q->Qnum = 4;
    q->IsAnswered(2);
    EXPECT_TRUE(q->enabled);
    s.w.tick();
    EXPECT_FALSE(q->enabled);
}

TEST(WaveQuiz, RightPaysFourHundredWrongNothing) {
    WaveScene s(-1, 3);
    auto* q = startQuiz(s);
    fiveQuestions(q);
    q->Qnum = 1;
    // A negative start shows both effects: the wrong answer leaves -100 as it is, and the right
    // one brings it to -100 + 400 = 300.
    s.sc->Point = -100;
    q->IsAnswered(1);  // question 1 wants zone 2
    EXPECT_EQ(s.sc->Point, -100);
    EXPECT_FALSE(game::services().isUnlocked(game::GPGSIds::achievement_fan));
    EXPECT_EQ(q->Qnum, 2);
    q->IsAnswered(3);  // question 2 wants zone 3
    EXPECT_EQ(s.sc->Point, 300);
    EXPECT_EQ(s.text("ScoreUi"), "300");
    EXPECT_TRUE(game::services().isUnlocked(game::GPGSIds::achievement_fan));
    // Right and wrong answers both count here, and both move on to the next question.
    EXPECT_EQ(q->GlobIter, 2);
    EXPECT_EQ(s.text("Qwestion"), "Q3");
}

TEST(WaveQuiz, TheHeartAnswersByWalkingIntoAZone) {
    WaveScene s(-1, 3);
    auto* q = startQuiz(s);
    fiveQuestions(q);
    // From question 0, four answers lead to question 4, so the round is still open after the last
    // zone.
    q->Qnum = 0;
    const eng::Vec3 c = s.box()->transform.position();
    for (int zone = 1; zone <= 4; ++zone) {
        int before = q->GlobIter;
        int qnum = q->Qnum;
        eng::GameObject* z = s.w.find(("Zone" + std::to_string(zone)).c_str());
        ASSERT_TRUE(z);
        s.touch(z);
        s.w.tick();
        EXPECT_EQ(q->GlobIter, before + 1) << zone;
        EXPECT_EQ(q->Qnum, qnum + 1) << zone;
        // Back in the middle, out of the zone.
        EXPECT_FLOAT_EQ(s.heart()->transform.position().x, c.x);
        EXPECT_FLOAT_EQ(s.heart()->transform.position().y, c.y);
    }
}

TEST(WaveQuiz, TheTextTableIsReadThroughTheQuizHomeAndRefusedWhenItDoesNotLineUp) {
    WaveScene s(-1, 3);
    // The right answers are not part of the text table: readQuestions takes them as an argument
    // and checks them against it.
    const auto* q = static_cast<game::BonusRaund*>(s.ac->Attacks[14].get());
    const std::vector<int> right = q->QuestionsENG.TrueAnswer;
    game::QuestionTable t;
    std::string error;
    ASSERT_TRUE(game::readQuestions("wave_quiz", "", game::Variant::english(), right, t, error)) << error;
    EXPECT_EQ(t.Qwest, q->QuestionsENG.Qwest);
    EXPECT_EQ(t.Answer, q->QuestionsENG.Answer);

    struct Case { const char* table; size_t rightCount; int rightValue; const char* says; };
    // Each row breaks one thing: the count is one short or one over, a value is past 3, or the
    // table has no questions while count and values are fine.
    for (Case c : {Case{"wave_quiz", right.size() - 1, 0, "do not line up"},
                   Case{"wave_quiz", right.size() + 1, 0, "do not line up"},
                   Case{"wave_quiz", right.size(), 4, "0 to 3"},
                   Case{"wave_arena", right.size(), 0, "no questions"},
                   Case{"no_quiz_table_here", right.size(), 0, "no questions"}}) {
        // A fresh copy for each case, so a table altered by one refusal can't affect the next
        // check.
        game::QuestionTable kept = t;
        std::vector<int> r(c.rightCount, c.rightValue);
        EXPECT_FALSE(game::readQuestions(c.table, "", game::Variant::russian(), r, kept, error)) << c.table;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(kept.Qwest, t.Qwest) << "a refused table leaves what was there";
    }
}

TEST(WaveQuiz, WithNothingToAskTheRoundGivesWayOnTheNextFrame) {
    WaveScene s(-1, 3);
    auto* q = static_cast<game::BonusRaund*>(s.ac->Attacks[14].get());
    // Emptied before the start, because starting the round is what draws a question.
    q->QuestionsENG = {};
    startQuiz(s);
    EXPECT_TRUE(q->enabled);
    s.w.tick();
    EXPECT_FALSE(q->enabled);
    EXPECT_EQ(s.text("Qwestion"), "<hidden>");
    EXPECT_EQ(s.ctl->TimreBeforeAttack, 6);  // the countdown runs again
}

namespace {
// Sends both keys in a single frame, so the heart is steered diagonally towards a corner. The
// event is sent once; the keys then count as held until the matching KeyUp, however many ticks run
// in between.
void keys(eng::World& w, eng::InputEvent::Type t) {
    eng::InputFrame f;
    for (eng::Key k : {eng::Key::Right, eng::Key::Up}) f.events.push_back({t, 0, 0, k});
    w.tick(f);
}
}  // namespace

// Holding the stick after an answer keeps the heart in the middle: one push,
// one answer, however long it is held.
TEST(WaveQuiz, AHeldStickAnswersOnceUntilItIsLetGo) {
    WaveScene s(-1, 3);
    auto* q = startQuiz(s);
    fiveQuestions(q);
    q->Qnum = 0;
    s.run(0.5);
    keys(s.w, eng::InputEvent::KeyDown);
    // Five seconds is long enough for more answers if the held keys still moved the heart after
    // the first one.
    s.run(5);
    EXPECT_EQ(q->GlobIter, 1);
    EXPECT_EQ(q->Qnum, 1);
    const eng::Vec3 c = s.box()->transform.position();
    EXPECT_NEAR(s.heart()->transform.position().x, c.x, 4);
    EXPECT_NEAR(s.heart()->transform.position().y, c.y, 4);
    // Letting go re-arms the steering: the second push answers once more, which takes GlobIter
    // from 1 to 2.
    keys(s.w, eng::InputEvent::KeyUp);
    s.run(0.1);
    keys(s.w, eng::InputEvent::KeyDown);
    s.run(3);
    EXPECT_EQ(q->GlobIter, 2);
}

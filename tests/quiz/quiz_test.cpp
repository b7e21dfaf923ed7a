// The pieces every quiz shares: answer zones and question tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/world.h"
#include "game/quiz/answer_zone.h"
#include "game/quiz/question_table.h"

namespace {

// Stands in for the quiz on the receiving end of the zones. Each report is appended, so a test can
// check both how many answers came and in what order.
class Quiz : public eng::ComponentT<Quiz>, public game::AnswerTaker {
public:
    std::vector<int> answers;
    void IsAnswered(int Otvet) override { answers.push_back(Otvet); }
};

// Two trigger zones with centres 100 apart and 40 wide, so they never overlap, plus a small tagged
// heart that starts at the origin, clear of both.
struct ZoneScene {
    eng::World w{1};
    Quiz* quiz = nullptr;
    eng::GameObject* heart = nullptr;

    ZoneScene() {
        quiz = &w.create("Attacker").add<Quiz>();
        for (int n = 0; n < 2; ++n) {
            eng::GameObject& z = w.create("Zone" + std::to_string(n));
            z.transform.localPosition = {100.0f + 100 * n, 100, 0};
            auto& c = z.add<eng::BoxCollider>();
            c.setSize({40, 40});
            c.isTrigger = true;
            auto& zone = z.add<game::AnswerZone>();
            // The answer numbers differ from the zone indices, so a zone that reported its index,
            // 0 or 1, would be noticed.
            zone.AnswerNum = n == 0 ? 3 : 1;
            zone.op = quiz->ref<game::AnswerTaker>();
        }
        heart = &w.create("heart");
        heart->tag = "Player";
        heart->transform.localPosition = {0, 0, 0};
        heart->add<eng::BoxCollider>().setSize({6, 6});
        // One tick with the heart outside, so a later move into a zone is a change from outside to
        // inside.
        w.tick();
    }
    // Sets the position outright and then ticks. Nothing between the old and new place is touched:
    // going from the origin to (200, 100) does not enter zone 0.
    void moveTo(eng::Vec2 p, int ticks = 1) {
        heart->transform.localPosition = {p.x, p.y, 0};
        w.ticks(ticks);
    }
};

TEST(AnswerZone, OneAnswerPerEntry) {
    ZoneScene s;
    s.moveTo({100, 100}, 5);
    EXPECT_EQ(s.quiz->answers, std::vector<int>{3}) << "staying in the zone answers once";
    // Leaves zone 0, visits zone 1 and jumps straight back. The second 3 shows that a fresh entry
    // counts again.
    s.moveTo({0, 0});
    s.moveTo({200, 100});
    s.moveTo({100, 100});
    EXPECT_EQ(s.quiz->answers, (std::vector<int>{3, 1, 3}));
}

TEST(AnswerZone, OnlyThePlayerAnswers) {
    ZoneScene s;
    s.heart->tag = "enemy";
    s.moveTo({100, 100}, 3);
    EXPECT_TRUE(s.quiz->answers.empty());
    // The tag changes while the heart is still in zone 0, but the next tick runs only after it has
    // moved out, so no 3 may appear.
    s.heart->tag = "Player";
    s.moveTo({0, 0});
    s.moveTo({200, 100});
    EXPECT_EQ(s.quiz->answers, std::vector<int>{1});
}

const char* kGood = R"([
  {"question": "Q0", "answers": ["a", "b", "c", "d"], "right": 1},
  {"question": "Q1", "answers": ["e", "f", "g", "h"], "right": 3}
])";

TEST(QuestionTable, ReadsQuestionsAnswersAndTheRightOnes) {
    game::QuestionTable t;
    std::string error;
    ASSERT_TRUE(game::readQuestions(nlohmann::json::parse(kGood), t, error)) << error;
    EXPECT_EQ(t.size(), 2);
    EXPECT_EQ(t.Qwest, (std::vector<std::string>{"Q0", "Q1"}));
    // Answers of all questions lie in one flat list, four to a question: answer(1, 2) is entry 1 *
    // 4 + 2 = 6, "g".
    EXPECT_EQ(t.Answer, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h"}));
    EXPECT_EQ(t.TrueAnswer, (std::vector<int>{1, 3}));
    EXPECT_EQ(t.answer(1, 2), "g");
    EXPECT_EQ(t.answer(2, 0), "");
    // Answer 4 of question 0 would be flat entry 4, "e", if only the list's length were checked.
    // It must give an empty text instead.
    EXPECT_EQ(t.answer(0, 4), "");
    EXPECT_TRUE(t.isRight(1, 3));
    EXPECT_FALSE(t.isRight(1, 1));
    EXPECT_FALSE(t.isRight(5, 0));
}

struct BadCase {
    const char* json;
    const char* error;
};

class QuestionTableRefuses : public ::testing::TestWithParam<BadCase> {};

// Loads the good table first and then reads the bad one into the same object, so a refusal that
// had already cleared or partly filled it would show in the size or the first question.
TEST_P(QuestionTableRefuses, AMalformedEntryAndKeepsWhatItHad) {
    game::QuestionTable t;
    std::string error;
    ASSERT_TRUE(game::readQuestions(nlohmann::json::parse(kGood), t, error));
    EXPECT_FALSE(game::readQuestions(nlohmann::json::parse(GetParam().json), t, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(t.size(), 2);
    EXPECT_EQ(t.Qwest[0], "Q0");
}

// Entry numbers in the messages count from 0. The second case puts a valid entry before the bad
// one, so the refusal comes after something has already been read.
INSTANTIATE_TEST_SUITE_P(
    Table, QuestionTableRefuses,
    ::testing::Values(
        BadCase{R"({"question": "Q"})", "the questions are not a list"},
        BadCase{R"([{"question": "Q", "answers": ["a", "b", "c", "d"], "right": 0}, 7])", "question 1: not an object"},
        BadCase{R"([{"answers": ["a", "b", "c", "d"], "right": 0}])", "question 0: no question text"},
        BadCase{R"([{"question": "Q", "answers": ["a", "b", "c"], "right": 0}])", "question 0: needs four answers"},
        BadCase{R"([{"question": "Q", "answers": ["a", "b", 3, "d"], "right": 0}])",
                "question 0: an answer is not a text"},
        BadCase{R"([{"question": "Q", "answers": ["a", "b", "c", "d"], "right": 4}])",
                "question 0: the right answer must be 0 to 3"},
        BadCase{R"([{"question": "Q", "answers": ["a", "b", "c", "d"], "right": "1"}])",
                "question 0: the right answer must be 0 to 3"}));

TEST(QuestionTable, ThePanelShowsOneQuestionAndItsFourAnswers) {
    game::QuestionTable t;
    std::string error;
    ASSERT_TRUE(game::readQuestions(nlohmann::json::parse(kGood), t, error));
    eng::World w;
    eng::Text& q = w.create("Qwestion").add<eng::Text>();
    std::array<eng::Text*, 4> vars{};
    for (int i = 0; i < 4; ++i) vars[size_t(i)] = &w.create("Var" + std::to_string(i)).add<eng::Text>();
    game::showQuestion(t, 1, &q, vars);
    EXPECT_EQ(q.text, "Q1");
    // Question 1 owns flat entries 4 to 7, the letters "e" to "h".
    for (int i = 0; i < 4; ++i) EXPECT_EQ(vars[size_t(i)]->text, std::string(1, char('e' + i)));
    // Past the table nothing changes.
    game::showQuestion(t, 2, &q, vars);
    EXPECT_EQ(q.text, "Q1");
    EXPECT_EQ(vars[3]->text, "h");
}

}  // namespace

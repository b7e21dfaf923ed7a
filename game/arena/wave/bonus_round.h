#pragma once
// The quiz round at attack number 14: a bigger box, a question, four answers,
// and the heart walks into the zone of the answer it picks.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/attacks/wave/wave_run.h"
#include "game/quiz/answer_gate.h"
#include "game/quiz/answer_zone.h"
#include "game/quiz/question_table.h"

namespace game {

class NewArenaContr;
class ScoreContrl;

// Its answer zones are the quizzes' shared AnswerZone.
class BonusRaund : public eng::ComponentT<BonusRaund, WaveRun>, public AnswerTaker {
public:
    int conter = 0;
    int GlobIter = 0;  // answers given so far
    int KolvoQw = 12;  // the question index the round ends at
    int Qnum = 0;      // the question shown
    std::vector<eng::Ref<eng::Text>> Vars = std::vector<eng::Ref<eng::Text>>(4);
    // The questions in Russian and in English; zone n stands for answer n - 1.
    QuestionTable Questions, QuestionsENG;
    eng::Ref<eng::Text> Qwestion;
    eng::Ref<ScoreContrl> SC;
    eng::ObjRef FoRQwest, FoRQwest2;
    bool FromCap = false;

    static constexpr int kRight = 400;

    void StartAttack() override;
    void EndAttack() override;
    void Update() override;
    // TrueAnswer: the zone (1 to 4) of each right answer in the language in force.
    ENG_FIELDS(BonusRaund, ENG_BASE(Attack), ENG_FIELD(GlobIter), ENG_FIELD(KolvoQw), ENG_FIELD(Qnum),
               ENG_FIELD_AS("TrueAnswer", self.rightZones()));
    void IsAnswered(int Otvet) override;

    // The table of the language in force (the flag read when the round started).
    const QuestionTable& questions() const { return rus_ ? Questions : QuestionsENG; }
    std::vector<int> rightZones() const;
    // Shows question `qnum` instead of the drawn one (while the round runs).
    void askFrom(int qnum);
    // Reads both languages from assets/text/wave_quiz.json; false (with the
    // tables left empty) when either does not line up.
    bool loadQuestions(std::string& error);

private:
    void show();
    bool rus_ = false;
    AnswerGate gate_;
};

}  // namespace game

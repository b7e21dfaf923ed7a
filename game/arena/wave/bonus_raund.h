#pragma once
// The quiz round at attack number 14: a bigger box, a question, four answers,
// and the heart walks into the zone of the answer it picks.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "game/attacks/wave/wave_run.h"
#include "game/quiz/answer_zone.h"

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
    std::vector<std::string> Answer;  // four per question
    std::vector<std::string> Qwest;
    std::vector<std::string> AnswerENG, QwestENG;
    std::vector<int> TrueAnswer;  // the zone of each question's right answer, 1 to 4
    eng::Ref<eng::Text> Qwestion;
    eng::Ref<ScoreContrl> SC;
    eng::ObjRef FoRQwest, FoRQwest2;
    bool FromCap = false;

    static constexpr int kRight = 400;

    void StartAttack() override;
    void EndAttack() override;
    ENG_FIELDS(BonusRaund, ENG_BASE(Attack), ENG_FIELD(GlobIter), ENG_FIELD(KolvoQw), ENG_FIELD(Qnum),
               ENG_FIELD(TrueAnswer));
    void IsAnswered(int Otvet) override;

private:
    void show();
    bool rus_ = false;
};

}  // namespace game

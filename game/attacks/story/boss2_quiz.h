#pragma once
// The second boss's quizzes: a question with four answers on the zones of a
// wide box; the heart answers by walking into a zone. Every answer of the
// battle is recorded in order, and two patterns in that record matter: one
// wins the battle at once, the other earns an achievement.
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/fields.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/attacks/common/attack_base.h"
#include "game/quiz/answer_gate.h"
#include "game/quiz/answer_zone.h"

namespace game {

class Oprosi : public eng::ComponentT<Oprosi, Attack>, public AnswerTaker {
public:
    int GlobIter = 0;  // answers so far this battle; where the next one is recorded
    int KolvoQw = 0;
    int Qnum = 0;
    std::vector<eng::Ref<eng::Text>> Vars = std::vector<eng::Ref<eng::Text>>(4);
    std::vector<std::string> Answer;  // four per question
    std::vector<std::string> Qwest;
    std::vector<int> TrueAnswer;
    eng::Ref<eng::Text> Qwestion;
    eng::ObjRef FoRQwest, FoRQwest2;
    bool FromCap = false;
    std::vector<int> ForAcghievGoodInt;
    std::vector<int> ForAcghievBadInt;
    std::vector<int> ForPalyer;

    ENG_FIELDS(Oprosi, ENG_BASE(Attack), ENG_FIELD_AS("conter", self.conter), ENG_FIELD(GlobIter),
               ENG_FIELD(KolvoQw), ENG_FIELD(Qnum), ENG_FIELD(Vars), ENG_FIELD(Answer),
               ENG_FIELD(Qwest), ENG_FIELD(TrueAnswer), ENG_FIELD_AS("Hurt", self.context().heart),
               ENG_FIELD(Qwestion), ENG_FIELD_AS("Can", self.context().host),
               ENG_FIELD(FoRQwest), ENG_FIELD(FoRQwest2), ENG_FIELD(Sd), ENG_FIELD(FromCap),
               ENG_FIELD(ForAcghievGoodInt), ENG_FIELD(ForAcghievBadInt), ENG_FIELD(ForPalyer));

    // A new set of questions (what the controller's NewOpros hands over).
    void load(std::vector<std::string> answers, std::vector<std::string> questions, std::vector<int> right);

    void StartAttack() override;
    void IsAnswered(int Otvet) override;
    void EndAttack() override;
    void Update() override;

private:
    int conter = 0;
    AnswerGate gate_;

    void GoodAnswer();
    void BadAnswer();
    void showCurrent();
};

// The texts and right answers of quiz `n` (1, 2 or 3) in the player's language.
struct QuizSet {
    std::vector<std::string> answers, questions;
    std::vector<int> right;
};
QuizSet boss2Quiz(int n);
// The quiz (1 or 2) the second boss's turn `turn` asks; 0 for any other turn.
int boss2QuizOfTurn(int turn);

// The record pattern that wins the battle after the second quiz (every answer
// right) and the one that earns the film achievement (entries 0, 1 and 6 are
// the film's answers).
std::vector<int> boss2GoodPattern();
std::vector<int> boss2FilmPattern();

// The quiz with its panels and four zones, added to the attack host. The
// panel's question sits above the box, the zones in the quiz box's corners.
Oprosi& addBoss2Quiz(eng::World& w, eng::GameObject& host, eng::Vec2 box);

}  // namespace game

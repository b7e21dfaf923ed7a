/*
 * Runs a quiz as one attack of the wave run. StartAttack draws a starting question, and each
 * IsAnswered call scores the answer and moves on to the following one until Qnum reaches KolvoQw.
 * Questions must be loaded beforehand, since an empty table ends the round at once. The gate and
 * the recentred heart separate one answer from the next.
 */
#include "game/arena/wave/bonus_round.h"

#include <array>

#include "engine/world.h"
#include "game/arena/wave/new_arena_contr.h"
#include "game/arena/wave/score_counter.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"

namespace game {

namespace {
void show(const eng::ObjRef& r, bool on) {
    if (eng::GameObject* o = r.get()) o->setActive(on);
}

// The right answer (0 to 3) of each question of wave_quiz.json, the same in
// both languages.
const std::vector<int> kRightAnswers = {1, 2, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 1, 2, 3, 0};
}  // namespace

bool BonusRaund::loadQuestions(std::string& error) {
    QuestionTable ru, en;
    if (!readQuestions("wave_quiz", "", Variant::russian(), kRightAnswers, ru, error) ||
        !readQuestions("wave_quiz", "", Variant::english(), kRightAnswers, en, error)) {
        // One failed language empties both tables, so the round never runs with only half its
        // texts.
        Questions = {};
        QuestionsENG = {};
        return false;
    }
    Questions = std::move(ru);
    QuestionsENG = std::move(en);
    return true;
}

std::vector<int> BonusRaund::rightZones() const {
    std::vector<int> zones;
    // Answers count from 0 and zones from 1: answer 2 gives zone 3. IsAnswered takes the 1 off
    // again.
    for (int r : questions().TrueAnswer) zones.push_back(r + 1);
    return zones;
}

void BonusRaund::StartAttack() {
    if (ScoreContrl* sc = SC.get()) sc->IsAttack = false;  // no points, no bonuses in the round
    const AttackEnvelope& e = envelope();
    centreHeart(e.heart);
    gate_.close();
    game::show(FoRQwest, true);
    game::show(FoRQwest2, true);
    setBox(e.box);
    // Must come before questions(), which picks its table by this flag.
    rus_ = keys::rus();
    const int n = questions().size();
    if (n == 0) {
        // Nothing to ask: the round gives way instead of holding the run.
        invoke("EndAttack", 0, [this] { EndAttack(); });
        return;
    }
    Qnum = eng::world().random().range(0, n - 1);
    show();
}

void BonusRaund::askFrom(int qnum) {
    if (qnum < 0 || qnum >= questions().size()) return;
    Qnum = qnum;
    show();
}

void BonusRaund::show() {
    std::array<eng::Text*, 4> vars{};
    for (size_t k = 0; k < vars.size() && k < Vars.size(); ++k) vars[k] = Vars[k].get();
    showQuestion(questions(), Qnum, Qwestion.get(), vars);
}

void BonusRaund::IsAnswered(int Otvet) {
    GlobIter += 1;
    const bool right = questions().isRight(Qnum, Otvet - 1);
    judged(right);
    if (right) {
        if (ScoreContrl* sc = SC.get()) sc->Point += kRight;
        // With any other kind of host the cast gives null and only the points are awarded.
        if (auto* c = dynamic_cast<NewArenaContr*>(context().host.get())) c->GiveAchic(c->Afan);
        if (ScoreContrl* sc = SC.get()) sc->showScore();
    }
    Qnum += 1;
    // With KolvoQw at 12, a start at 3 takes nine answers, a start at 11 or later just one.
    if (Qnum >= KolvoQw) invoke("EndAttack", 0, [this] { EndAttack(); });
    // Back to the middle, out of the zone it touched, until the push ends.
    centreHeart();
    gate_.close();
    // A start at question 15 leaves Qnum at 16, past the last row.
    if (Qnum < questions().size()) show();
}

void BonusRaund::Update() {
    if (gate_.hold(heart())) centreHeart();
}

void BonusRaund::EndAttack() {
    mainMenu();
    game::show(FoRQwest, false);
    game::show(FoRQwest2, false);
    setEnabled(false);
}

}  // namespace game

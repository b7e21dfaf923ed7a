/*
 * Runs a quiz in place of an attack. StartAttack picks the language and a random first question,
 * show fills the texts, and each IsAnswered scores the reply and moves to the next question until
 * Qnum reaches KolvoQw and EndAttack closes the round.
 */
#include "game/arena/wave/bonus_raund.h"

#include "engine/world.h"
#include "game/arena/wave/new_arena_contr.h"
#include "game/arena/wave/score_contrl.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"

namespace game {

namespace {
// The member show hides this function inside the class, so calls there need the game:: prefix.
void show(const eng::ObjRef& r, bool on) {
    if (eng::GameObject* o = r.get()) o->setActive(on);
}
}  // namespace

void BonusRaund::StartAttack() {
    if (ScoreContrl* sc = SC.get()) sc->IsAttack = false;  // no points, no bonuses in the round
    centreHeart();
    game::show(FoRQwest, true);
    game::show(FoRQwest2, true);
    setBox({38, 65});
    // Read once per round, so question and answers stay in one language.
    rus_ = prefs().GetInt(keys::kRus, 0) == 1;
    const int n = int((rus_ ? Qwest : QwestENG).size());
    Qnum = eng::world().random().range(0, n - 1);
    show();
}

void BonusRaund::show() {
    const auto& q = rus_ ? Qwest : QwestENG;
    const auto& a = rus_ ? Answer : AnswerENG;
    if (Qnum < 0 || Qnum >= int(q.size())) return;
    if (eng::Text* t = Qwestion.get()) t->text = q[size_t(Qnum)];
    for (size_t k = 0; k < Vars.size(); ++k) {
        // Answers lie in one flat list, four to a question: question 3, option 2 is entry 14. A
        // missing entry blanks the option.
        size_t at = size_t(Qnum) * 4 + k;
        if (eng::Text* t = Vars[k].get()) t->text = at < a.size() ? a[at] : std::string();
    }
}

void BonusRaund::IsAnswered(int Otvet) {
    GlobIter += 1;
    if (Qnum >= 0 && Qnum < int(TrueAnswer.size()) && Otvet == TrueAnswer[size_t(Qnum)]) {
        if (ScoreContrl* sc = SC.get()) sc->Point += kRight;
        // With another kind of host the cast gives null: the points still count, only the
        // achievement is left out.
        if (auto* c = dynamic_cast<NewArenaContr*>(context().host.get())) c->GiveAchic(c->Afan);
        if (ScoreContrl* sc = SC.get()) sc->showScore();
    }
    Qnum += 1;
    if (Qnum >= KolvoQw) invoke("EndAttack", 0, [this] { EndAttack(); });
    // Back to the middle, out of the zone it touched.
    centreHeart();
    const int n = int((rus_ ? Qwest : QwestENG).size());
    // Past the last question the old text simply stays.
    if (Qnum < n) show();
}

void BonusRaund::EndAttack() {
    mainMenu();
    game::show(FoRQwest, false);
    game::show(FoRQwest2, false);
    setEnabled(false);
}

}  // namespace game

// ACT, ITEM and MERCY: the peaceful routes against the first boss and the
// reactions of the second.
#include "engine/world.h"
#include "game/frontend/prefs.h"
#include "game/story/ending.h"
#include "game/story/global_controller.h"
#include "game/story/phrases.h"

namespace game {

using namespace story;

namespace {
const eng::Color kYellow = eng::Color::rgb(255, 230, 40);
}

const std::vector<std::string>& GlobalController::actQwotes() const {
    static const std::vector<std::string> none;
    const ForPhrases* p = NewLine.get();
    return p ? p->Act_Qwotes : none;
}

std::string GlobalController::actLine(size_t i) const {
    const auto& a = actQwotes();
    return i < a.size() ? a[i] : std::string();
}

void GlobalController::closePanel() {
    ArrayContrl(Act, false);
    setActive(Talke, false);
    ChangeButtons(false);
    setActive(Qwote, true);
}

void GlobalController::TextYellow() {
    for (const eng::ObjRef* o : {&BSpare, &Talke})
        if (eng::Text* t = textOf(o->get())) t->color = kYellow;
    for (size_t i : {size_t(1), size_t(0)})
        if (i < Act.size())
            if (eng::Text* t = textOf(Act[i].get())) t->color = kYellow;
}

void GlobalController::ACT() {
    ArrayContrl(Disable, false);
    ArrayContrl(Meal, false);
    ArrayContrl(Act, true);
    IsMenu = false;
    if (AttNum != -1) setActive(Talke, true);
}

// ---- first boss ------------------------------------------------------------------------------

void GlobalController::Check() {
    size_t line = 0;
    if (AttNum == 16) line = IsSpared ? 2 : 1;
    narrate(actLine(line));
    closePanel();
    setActive(Talke, false);
}

void GlobalController::Talk() {
    if (CAtt >= 2) {
        narrate(actLine(7));
        IsMenu = false;
    } else if (CAtt == 1 && !FirstAt) {
        narrate(actLine(8));
        FirstAt = true;
        IsMenu = false;
        CTalk = -1;
    } else if (CTalk >= -1 && CTalk <= 3) {
        static const size_t byStep[] = {9, 10, 4, 11, 12};
        narrate(actLine(byStep[CTalk + 1]));
        CTalk += 1;
    } else if (CTalk >= 4) {
        CanSpare = true;
        narrate(actLine(6));
        TextYellow();
        AttNum = 15;
        standart = actLine(5);
        IsSpared = true;
        WasAttacked = false;
        stopMusic();
    }
    closePanel();
    setActive(Talke, false);
}

void GlobalController::Pokushat() {
    CanSpare = true;
    setActive(Talke, false);
    ArrayContrl(Act, false);
    setActive(Qwote, true);
    narrate(actLine(3));
    TextYellow();
    AttNum = 15;
    standart = smilesLine(prefs().GetInt("Rus", 0) == 1);
    Hp = HpMax;
    HpChanged();
    if (AudioManagare* s = Sd.get()) s->SoundPlay(13);
    WasAttacked = false;
    IsSpared = true;
    stopMusic();
    ChangeButtons(false);
    CTalk = 5;
}

// ---- second boss ---------------------------------------------------------------------------

void GlobalController::Check_Cap() {
    narrate(actLine(AttNum >= 11 && AttNum <= 14 ? 0 : 1));
    closePanel();
}

void GlobalController::Talk_Cap() {
    FromACT = true;
    setActive(Dialog, true);
    narrate(actLine(AttNum >= 11 && AttNum <= 14 ? 2 : 13));
    speak(actLine(3));
    closePanel();
}

void GlobalController::Pokushat_Cap() {
    FromACT = true;
    setActive(Dialog, true);
    narrate(actLine(4));
    speak(actLine(5));
    closePanel();
}

void GlobalController::Searh() {
    switch (SearhSword) {
    case 0: narrate(actLine(6)); break;
    case 1: narrate(actLine(7)); break;
    case 2:
        narrate(actLine(8));
        Urmng += 0.65f;
        break;
    default: narrate(actLine(9)); break;
    }
    SearhSword += 1;
    closePanel();
}

void GlobalController::Provacation() {
    // CountSearch never moves, so the first variant is the one that plays.
    FromACT = true;
    setActive(Dialog, true);
    narrate(actLine(10));
    speak(actLine(11));
    Urmng += 0.15f;
    closePanel();
}

// ---- ITEM and MERCY -------------------------------------------------------------------------

void GlobalController::Item() {
    if (CountMeal <= 0) return;
    ArrayContrl(Disable, false);
    for (int i = 0; i < CountMeal && size_t(i) < Meal.size(); ++i) setActive(Meal[size_t(i)], true);
}

void GlobalController::Food() {
    Hp += 8;
    HpChanged();
    CountMeal -= 1;
    if (AudioManagare* s = Sd.get()) s->SoundPlay(15);
    ArrayContrl(Disable, false);
    setActive(Qwote, true);
    IsMenu = false;
    narrate(line("battle", Hp < HpMax ? "food_eaten" : "food_full", Variant{prefs().GetInt("Rus", 0) == 1}));
    ChangeButtons(false);
}

void GlobalController::Spare() {
    ArrayContrl(Disable, false);
    ArrayContrl(Meal, false);
    IsMenu = true;
    setActive(BSpare, true);
}

void GlobalController::Spared() {
    if (!CanSpare) return;
    setActive(Qwote, true);
    setActive(BSpare, false);
    narrate(" ");
    IsGoodEnd = true;
    // The show plays over the battle: no command may start a turn under it.
    ChangeButtons(false);
    if (auto* e = gameObject().get<Ending>()) e->setEnabled(true);
}

}  // namespace game

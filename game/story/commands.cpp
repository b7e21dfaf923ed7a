// ACT, ITEM and MERCY as every boss has them; each boss's own ACT commands
// are in its description (boss_acts.cpp).
#include "engine/world.h"
#include "game/frontend/prefs.h"
#include "game/story/ending.h"
#include "game/story/global_controller.h"
#include "game/story/phrases.h"

namespace game {

using namespace story;

namespace {
// Handles the battle menu's commands on the story controller. ACT, Item and Spare swap which
// options show, while Food and closePanel shut the buttons and enter Narration, so taps advance
// the turn until MainMenu reopens them. Spared instead hands the battle to the Ending component.
const eng::Color kYellow = eng::Color::rgb(255, 230, 40);
}

const std::vector<std::string>& GlobalController::actQwotes() const {
    // Gives the returned reference something lasting to point at when NewLine is empty.
    static const std::vector<std::string> none;
    const ForPhrases* p = NewLine.get();
    return p ? p->Act_Qwotes : none;
}

std::string GlobalController::actLine(size_t i) const {
    const auto& a = actQwotes();
    return i < a.size() ? a[i] : std::string();
}

void GlobalController::closePanel() {
    // The command's line follows.
    enter(StoryPhase::Narration);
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

// Runs the first entry whose button matches; an unknown name does nothing.
void GlobalController::actCommand(const std::string& button) {
    for (const ActCommand& a : description.act)
        if (button == a.button) return a.op(*this);
}

void GlobalController::ACT() {
    ArrayContrl(Disable, false);
    ArrayContrl(Meal, false);
    ArrayContrl(Act, true);
    actPicked_ = true;
    if (AttNum != -1) setActive(Talke, true);
}

// ---- ITEM and MERCY -------------------------------------------------------------------------

void GlobalController::Item() {
    if (CountMeal <= 0) return;
    ArrayContrl(Disable, false);
    // Bounded by both counts: with CountMeal 3 and four Meal objects, indexes 0 to 2 show.
    for (int i = 0; i < CountMeal && size_t(i) < Meal.size(); ++i) setActive(Meal[size_t(i)], true);
}

void GlobalController::Food() {
    Hp += 8;
    // Clamps Hp before the line below is chosen: with HpMax 20, 15 becomes 23, then 20, and picks
    // "food_full"; 10 becomes 18 and picks "food_eaten".
    HpChanged();
    CountMeal -= 1;
    if (AudioManagare* s = Sd.get()) s->SoundPlay(15);
    ArrayContrl(Disable, false);
    setActive(Qwote, true);
    enter(StoryPhase::Narration);
    narrate(line("battle", Hp < HpMax ? "food_eaten" : "food_full", Variant{keys::rus()}));
    ChangeButtons(false);
}

void GlobalController::Spare() {
    ArrayContrl(Disable, false);
    ArrayContrl(Meal, false);
    actPicked_ = false;
    setActive(BSpare, true);
}

void GlobalController::Spared() {
    if (!CanSpare) return;
    setActive(Qwote, true);
    setActive(BSpare, false);
    narrate(" ");
    // Must precede enabling Ending, which picks its sequence of steps by this flag.
    IsGoodEnd = true;
    // The show plays over the battle: no command may start a turn under it.
    ChangeButtons(false);
    if (auto* e = gameObject().get<Ending>()) e->setEnabled(true);
    // From here Update ignores taps, leaving them to Ending.
    enter(StoryPhase::Ending);
}

}  // namespace game

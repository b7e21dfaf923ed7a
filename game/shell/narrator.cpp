/*
 * Prepares typed lines and turns taps into steps, with couter shared between the two.
 */
#include "game/shell/narrator.h"

#include "engine/ui.h"
#include "game/frontend/ui_kit.h"

namespace game {

Typing Narrator::typing(const eng::ObjRef& box, TapRule rule) {
    Typing t;
    // Only the address is kept, so the box reference must outlive the Typing.
    t.box = &box;
    t.rule = rule;
    t.sound = Sd;
    if (rule != TapRule::Ignore) t.state = dialogueState();
    return t;
}

Typing Narrator::plainTyping() {
    Typing t = typing(Qwote, TapRule::Ignore);
    t.voice = voiceOf(SoundNumber1);
    t.last = voiceOf(SoundNumber2);
    return t;
}

Narrator::TapStep Narrator::tap() {
    eng::GameObject* dialog = Dialog.get();
    bool shown = dialog && dialog->activeInHierarchy();
    if (!shown && !IsText) return TapStep::None;
    // With the dialog shown and couter at 0, the first tap completes it and leaves 1; the second
    // makes 2 and closes.
    int was = couter;
    couter += 1;
    if (was == 0 && shown) return TapStep::CompleteDialog;
    if (couter == 1 && IsText) return TapStep::CompleteLine;
    if (couter > 1) return TapStep::Close;
    return TapStep::None;
}

void Narrator::completeIn(eng::GameObject* pan) {
    if (eng::Text* t = ui::textOf(pan)) t->text = ThisStr;
}

}  // namespace game

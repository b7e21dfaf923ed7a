/*
 * Keeps a closed gate shut until a call finds the stick centred, or finds no stick at all; it then
 * stays open until closed again.
 */
#include "game/quiz/answer_gate.h"

#include "engine/ui.h"
#include "game/heart/heart_controller.h"

namespace game {

bool AnswerGate::hold(const eng::GameObject* heart) {
    if (!closed_) return false;
    const HeartController* h = heart ? heart->get<HeartController>() : nullptr;
    const eng::AnalogStick* knob = h ? h->Knob.get() : nullptr;
    eng::Vec2 v = knob ? knob->value() : eng::Vec2{};
    if (v.x == 0 && v.y == 0) closed_ = false;
    return closed_;
}

}  // namespace game

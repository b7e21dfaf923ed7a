/*
 * Tells the linked quiz this zone's number when a "Player" object enters it.
 */
#include "game/quiz/answer_zone.h"

namespace game {

void AnswerZone::OnTriggerEnter(eng::ObjRef other) {
    eng::GameObject* o = other.get();
    if (!o || o->tag != "Player") return;
    if (AnswerTaker* q = op.get()) q->IsAnswered(AnswerNum);
}

}  // namespace game

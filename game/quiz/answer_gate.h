#pragma once
// After an answer the heart goes back to the middle of the box and stays
// there while the push that gave the answer goes on: a held stick must not
// walk it into a zone of the next question before the player has read it.
// Both quizzes (the second boss's and the wave arena's round) hold it so.
#include "engine/core.h"

namespace game {

class AnswerGate {
public:
    // A question has just been shown: the heart waits for the stick to rest.
    void close() { closed_ = true; }
    // Each frame of the quiz: true while the heart must stay in the middle;
    // the gate opens once the stick that moves `heart` is at rest.
    bool hold(const eng::GameObject* heart);

private:
    bool closed_ = false;
};

}  // namespace game

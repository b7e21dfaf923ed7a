#include "game/attacks/story/boss2_attacks.h"

namespace game {

// Not built yet: its rows stay empty.
void addBoss2QuizAndTurns0to6(eng::World&, eng::GameObject&, const Boss2Setup&, TurnTable&) {}

}  // namespace game

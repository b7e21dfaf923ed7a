#include "game/attacks/story/boss1_attacks.h"

namespace game {

// Filled in with the attack classes of turns 0 to 7.
void addBoss1AttacksTurns0to7(eng::World&, eng::GameObject&, const Boss1Setup&) {}

}  // namespace game

#include "game/attacks/story/boss1_attacks.h"

namespace game {

// Filled in with the attack classes of turns 8 to 16.
void addBoss1AttacksTurns8to16(eng::World&, eng::GameObject&, const Boss1Setup&) {}

}  // namespace game

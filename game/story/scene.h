#pragma once
// The story battle against the first boss (build index 1).
#include "engine/world.h"

namespace game {

class GlobalController;

struct Boss1SceneOptions {
    // Off for tests that put their own attacks on the host.
    bool attacks = true;
};

GlobalController& buildStoryBoss1With(eng::World& w, const Boss1SceneOptions& opt);
void buildStoryBoss1(eng::World& w);

// Layout of the battle, in logical units.
inline constexpr eng::Vec3 kBoxCentre{320, 170, 0};
// The box background at scale 1; an attack's box size is its scale.
inline constexpr eng::Vec2 kBoxBase{5, 1.5f};
// The attack host sits 175 units left of the box centre, at its height.
inline constexpr eng::Vec3 kAttackHost{145, 170, 0};
// The boss is drawn over every projectile (sorting 15 to 30) and under the
// stick (90); the HUD, the panels and the bubble are UI, above the world.
inline constexpr int kBossOrder = 80;

}  // namespace game

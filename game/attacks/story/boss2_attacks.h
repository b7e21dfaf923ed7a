#pragma once
// The second boss's numbered attacks, added to the attack host of its scene
// together with the templates and panels they use, one per row of its turn
// table (20 rows, by AttNum); the quiz fills rows 5 and 8 with the same
// component, the exam row 15.
#include "engine/core.h"
#include "engine/world.h"
#include "game/attacks/common/attack_context.h"
#include "game/heart/audio_manager.h"

namespace game {

// Layout of the second boss's battle, in logical units. Several attacks place
// things at fixed points of this layout (exits, mines, the plunger), so the box
// is kept here beside them.
inline constexpr eng::Vec3 kBoss2BoxCentre{290, 160, 0};
// The box background at scale 1; an attack's box size is its scale.
inline constexpr eng::Vec2 kBoss2BoxBase{8.4f, 2.2f};
// The controller's own box size for this boss.
inline constexpr eng::Vec2 kBoss2DefaultBox{16, 47};
inline constexpr eng::Vec3 kBoss2AttackHost{115, 160, 0};
inline constexpr int kBoss2Turns = 20;

struct Boss2Setup {
    eng::Ref<eng::Component> canvas;  // the story battle controller (a StoryHost)
    eng::Ref<AudioManagare> sd;
    eng::ObjRef bigPlane, heart;       // box background, heart
    eng::Color orange = eng::Color::rgb(255, 150, 30), cyan = eng::Color::rgb(40, 200, 255);
};

// Adds the second boss's attacks to `host` with their templates and panels,
// one per row of its turn table (boss2_table.h), at their turns in `turns`
// (kBoss2Turns rows; the quiz takes two).
void addBoss2Attacks(eng::World& w, eng::GameObject& host, const Boss2Setup& s, TurnTable& turns);

}  // namespace game

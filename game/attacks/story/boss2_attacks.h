#pragma once
// The second boss's numbered attacks, added to the attack host of its scene
// together with the templates and panels they use. Each group fills its own
// rows of the turn table (20 rows, by AttNum); the quiz fills rows 5 and 8
// with the same component, the exam row 15.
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

// `turns` has kBoss2Turns rows; each sets the rows of its attacks.
// Quizzes (5, 8), the exam (15) and turns 0 to 6 and 12: Oprosi, Examen, To_ugol,
// Samolyoti, Plane3, Plane2, KrestNaKrest, Ship_obstrel, X_attack.
void addBoss2QuizAndTurns0to6(eng::World& w, eng::GameObject& host, const Boss2Setup& s, TurnTable& turns);
// Turns 7, 9, 10, 11 and 18: Proriv, Proriv2, Tea_break, Toliet, Lyaguha.
void addBoss2Turns7to11(eng::World& w, eng::GameObject& host, const Boss2Setup& s, TurnTable& turns);
// Turns 13, 14, 16, 17 and 19: MassFork, Parad, SingSuka, PlaneHard, UndyneStyle.
void addBoss2Turns13to19(eng::World& w, eng::GameObject& host, const Boss2Setup& s, TurnTable& turns);

}  // namespace game

#pragma once
// The timed arena's layout and its spawner, shared by its scene and by practice.
#include "engine/core.h"
#include "engine/world.h"
#include "game/heart/audio_manager.h"

namespace game {

class ArenaS;

namespace timed_scene {
// The host sits 250 left of the box centre at its height: the plates then fall
// at the box's left, middle and right, and both blasters' beams meet over the
// centre. The box is tall enough for the blaster's four firing heights
// (60 apart around the centre) to cross it.
inline constexpr eng::Vec3 kCentre{320, 150, 0};
inline constexpr eng::Vec2 kBoxSize{340, 170};
inline constexpr eng::Vec3 kHost{kCentre.x - 250, kCentre.y, 0};
inline constexpr eng::Vec3 kWallRight{kCentre.x + 250, kCentre.y, 0};
}  // namespace timed_scene

struct TimedSpawnerSetup {
    eng::Ref<AudioManagare> sd;
    eng::ObjRef heart, box, wallRight;
};
// The spawner on `host` with its templates (the clock label is left unset).
ArenaS& addTimedSpawner(eng::World& w, eng::GameObject& host, const TimedSpawnerSetup& s);

}  // namespace game

#pragma once
// The wave arena scene's layout, shared by its builder and its tests.
#include "engine/core.h"

namespace game::wave_scene {

// The box rests here between waves; the shop's two items sit inside it.
inline constexpr eng::Vec3 kCentre{283, 107, 0};
// The background's size at scale 1: the resting 17 x 46 box is 143 x 101.
inline constexpr eng::Vec2 kBaseSize{8.4f, 2.2f};
// The attack host.
inline constexpr eng::Vec3 kHost{110, 130, 0};

}  // namespace game::wave_scene

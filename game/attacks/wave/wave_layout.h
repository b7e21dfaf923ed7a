#pragma once
// The wave arena's stage layout its attacks are fitted to: the resting box,
// the attack host and the HUD row the attacks keep clear of.
#include "engine/core.h"

namespace game::wave_scene {

// The box rests here between waves; the shop's two items sit inside it.
inline constexpr eng::Vec3 kCentre{283, 107, 0};
// The background's size at scale 1: the resting 17 x 46 box is 145 x 101,
// and the 45-wide box reaches just past the plates that enter 190 from its
// centre.
inline constexpr eng::Vec2 kBaseSize{8.5f, 2.2f};
// The attack host, left of the box at its resting height: herons and plates
// take their lanes from its height, the figure's blow its reach from its x.
inline constexpr eng::Vec3 kHost{110, 107, 0};
// The HUD's row along the top of the screen starts at this height; nothing
// that hurts is drawn over it.
inline constexpr float kHudBarBottom = 322;

}  // namespace game::wave_scene

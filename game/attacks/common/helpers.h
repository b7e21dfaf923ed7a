#pragma once
// Small geometric helpers the attacks share.
#include "engine/core.h"

namespace game {

struct IntPoint { int x = 0, y = 0; };

// A uniformly drawn integer point on the circle of radius r (x, then y, drawn
// from -r..r until x*x + y*y == r*r). r <= 0 gives (0, 0).
IntPoint ringPoint(int r);

// Q + r * (cos a, sin a), a in radians.
eng::Vec3 circlePos(eng::Vec3 q, float r, float a);

// Turns obj so that its local x axis points at target (forward = world z).
void LookAt2D(eng::Vec3 target, eng::GameObject& obj);

// Blaster aim: with p the target in the blaster's local frame and
// theta = atan2(p.x, p.y) in degrees, turn the blaster by 90 - theta about z.
void blasterAim(eng::GameObject& blaster, eng::Vec3 target);

// Moves `from` towards `to` by at most maxDelta (a negative maxDelta moves away).
eng::Vec2 moveTowards(eng::Vec2 from, eng::Vec2 to, float maxDelta);

}  // namespace game

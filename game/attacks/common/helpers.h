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

// Small steps attacks take on a copy right after spawning it; each is skipped
// when the copy (or the part it touches) is missing.
class Moving;
Moving* mover(eng::GameObject* o);
void flip(eng::GameObject* o, bool x = true, bool y = false);
void paint(eng::GameObject* o, eng::Color c);
// A copy that does not become the attack's Cp.
eng::GameObject* copyOf(const eng::ObjRef& tmpl, eng::Vec3 pos, eng::Orient rot);
eng::ObjRef refOf(eng::GameObject* o);

}  // namespace game

#pragma once
// Projectile templates shared by several modes. Each is an inactive object with
// its sprite, trigger collider, damage tag "enemy" and behaviour start values;
// scenes tune what differs after building them.
#include <string>

#include "engine/assets.h"
#include "engine/core.h"
#include "engine/world.h"

namespace game::templates {

eng::GameObject& bread(eng::World& w);      // Moving, falls or flies; sprite at scale 100
eng::GameObject& heron(eng::World& w);      // Moving to the right, wing sound
eng::GameObject& fly(eng::World& w);        // Moving to the right
eng::GameObject& plate(eng::World& w);      // Moving, tinted by the spawner; sprite at scale 100
eng::GameObject& blaster(eng::World& w);    // Moving; the beam is separate
eng::GameObject& beam(eng::World& w);       // long horizontal beam, "enemy"
eng::GameObject& boom(eng::World& w);       // burst of fireworks and warnings
eng::GameObject& shot(eng::World& w);       // MoveBullet2 + Destroyer
eng::GameObject& straightShot(eng::World& w);  // Moving to the right, IsLine
eng::GameObject& drop(eng::World& w);       // Tea_caplya + Destroyer
eng::GameObject& plane(eng::World& w);      // samoloti_obj + Destroyer
eng::GameObject& circlingPlane(eng::World& w);  // plane3_obj + Destroyer
eng::GameObject& warning(eng::World& w, eng::GameObject& boomTemplate);   // ship_warning
eng::GameObject& firework(eng::World& w, eng::GameObject& boomTemplate);  // Salut + Moving upwards
eng::GameObject& figure(eng::World& w);     // blue-or-orange figure, Moving
eng::GameObject& block(eng::World& w);      // falling block, Moving + SpecDestroyer

// Sprite, renderer and a trigger box fitted to `fraction` of the picture.
void dress(eng::GameObject& o, const std::string& spriteName, float fraction, int sortingOrder = 20);

// `base` with its picture moved by `shift` units (at scale 1) from the
// object's origin, registered once as `name`: a template can then hurt and be
// drawn away from the point an attack copies it at.
eng::SpriteId shiftedSprite(const std::string& base, const std::string& name, eng::Vec2 shift);
// Puts `spriteId` on the object and fits its trigger box to the picture (a
// fraction of each side), following the pivot so an off-centre picture hurts
// where it is drawn.
void fit(eng::GameObject& o, eng::SpriteId spriteId, eng::Vec2 fraction);

}  // namespace game::templates

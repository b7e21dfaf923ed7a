#pragma once
// Templates only the first boss's attacks of turns 8 to 16 copy, and the
// bouncing bread of turn 13. Blasters, beams and the plain bread come from the
// shared templates.
#include "engine/core.h"
#include "engine/world.h"

namespace game {

// The bread of turn 13: flies straight and bounces off the box walls, a
// little faster at every bounce. It has no time limit: the attack removes it.
class BreadBounce : public eng::ComponentT<BreadBounce> {
public:
    eng::Vec2 Velocity{90, 70};
    float SpeedUp = 6;     // added to the speed at each bounce
    float MaxSpeed = 190;
    float Radius = 4.5f;   // half its size: it bounces when its edge meets a wall
    float Spin = 200;      // degrees per second, looks only

    void Update() override;
};

// A figure of one turn that leaves by itself when its turn is over, since the
// menu keeps the box and the heart on screen.
class ExitAfter : public eng::ComponentT<ExitAfter> {
public:
    float Seconds = 20;
    void Start() override;
};

// Turn 8's lanes sit 60 apart around the attack host, two of them 90 from its
// height: past the edge of that turn's box (105 units tall). The blaster moves
// its lane in to the box's edge band when it starts, so every beam crosses the
// box; lanes already inside keep their height.
class LaneInBox : public eng::ComponentT<LaneInBox> {
public:
    float Margin = 14;  // from the inside of the top and bottom walls
    void Start() override;
};

namespace boss1_8_16 {

// "Bullet" of turn 9: a slab that falls over the narrow box from beside it
// (its picture and collider sit 130 units right of its position at the
// attack's scale of 120). Its `Moving` waits disabled until the attack starts it.
eng::GameObject& fallingSlab(eng::World& w);
// "Caply" of turn 10: a big heron whose picture sits 15 units above its
// position, so the three lanes lie on the bottom wall, the middle and the top
// wall. Only the side walls remove it.
eng::GameObject& laneHeron(eng::World& w);
// "Bullet" / "Bullet2" of turns 11 and 12: a column of shots flying right, or
// left with its picture flipped. `tall` makes it half the box high.
eng::GameObject& shotWall(eng::World& w, bool toLeft, bool tall);
// "Hleb" of turn 13: a bread bouncing inside the box; gone with the heart.
eng::GameObject& bouncingBread(eng::World& w);
// Makes the template's copies leave `life` seconds after they appear (or with
// the heart).
eng::GameObject& leaving(eng::GameObject& t, float life);
// The figures below stay where they are put and leave after `life` seconds
// (or with the heart).
// "Tarelochka": a plate.
eng::GameObject& restingPlate(eng::World& w, float life);
// "Sru": the toaster the spiral of turn 14 comes out of. Harmless.
eng::GameObject& toaster(eng::World& w, float life);
// "Vur": the boss himself dropping in over the box in turn 15. Harmless.
eng::GameObject& bossFigure(eng::World& w, float life);
// "Blaster" of turn 15: a blaster that waits and leaves.
eng::GameObject& parkedBlaster(eng::World& w, float life);

}  // namespace boss1_8_16
}  // namespace game

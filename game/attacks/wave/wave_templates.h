#pragma once
// Templates the wave arena's attacks copy, tuned for its box.
#include "engine/core.h"
#include "engine/world.h"

namespace game::wave {

// A blaster that stands where it is copied and goes with the heart.
eng::GameObject& standingBlaster(eng::World& w);
// A beam that starts at its origin and reaches out along its local x axis.
eng::GameObject& reachingBeam(eng::World& w);
// A piece that lies where it is copied.
eng::GameObject& lyingPiece(eng::World& w);
// A checkerboard square: it warns first, then bites, then goes. It is drawn
// right of and below the point it is copied at (that point is its top left
// corner).
eng::GameObject& checkerSquare(eng::World& w);
// A heron drawn and hurting `raise` units above the point it is copied at,
// so lanes read off the host's height cross a box that sits higher.
eng::GameObject& laneHeron(eng::World& w, float raise);
// A stack of plates as tall as half the widest plate box, for attacks that
// scale it by (100, 125).
eng::GameObject& plateStack(eng::World& w);
// The flag at the end of a checkerboard crossing; it does not hurt.
eng::GameObject& checkerGoal(eng::World& w);
// The screen-wide black cover of the blackouts, a scene object (inactive).
eng::GameObject& blackCover(eng::World& w, const char* name);

// The turning fork: two crossed prongs, the second one the part named
// "New Sprite (2)".
eng::GameObject& fork(eng::World& w);
// The warning figure and the strike: its picture, and so its hit box, covers
// the whole box (`cover`), centred `reachFromOrigin` right of its origin.
eng::GameObject& warningFigure(eng::World& w);
eng::GameObject& strikingFigure(eng::World& w, float reachFromOrigin, eng::Vec2 cover);
eng::GameObject& toilet(eng::World& w);
// A lump thrown up by a toilet (falls back) or flung by the dropper (flies straight).
eng::GameObject& thrownLump(eng::World& w);
eng::GameObject& flungLump(eng::World& w);
eng::GameObject& dropper(eng::World& w);
// A plane drawn small, for attacks that scale it up.
eng::GameObject& smallCirclingPlane(eng::World& w);

// A blaster that turns to aim and stays put; it goes with the heart.
eng::GameObject& aimingBlaster(eng::World& w);
// A plate that lies where it is put.
eng::GameObject& lyingPlate(eng::World& w);

// Turns a plane whose path is set from outside (a ring it circles on) so its
// nose, the picture's top, points the way it travels; a plane standing still
// keeps its turn.
class FaceTravel : public eng::ComponentT<FaceTravel> {
public:
    void Update() override;

private:
    bool seen_ = false;
    eng::Vec2 last_{};
};
// Gives a plane template the turn towards where it flies.
void facesTravel(eng::GameObject& planeTemplate);

// The square's warning and bite, in seconds from its start.
class CheckerSquare : public eng::ComponentT<CheckerSquare> {
public:
    float warnFor = 0.6f;
    float biteFor = 0.45f;
    void Start() override;
};

}  // namespace game::wave

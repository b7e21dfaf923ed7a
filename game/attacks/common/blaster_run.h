#pragma once
// The side blaster shared by the timed arena and the first boss's turn 8:
// it comes in from one side at a drawn height, stops, fires a beam across and
// is cleared away with its beam.
#include "engine/core.h"

namespace game::blaster {

struct Approach {
    float leftX;   // start offset from the host's x when it comes from the left
    float rightX;  // start offset when it comes from the right
    int speed;     // until it stops, one second later
};

// Draws a height (0 to 3) and a side; height 3 is the heart's, the others sit
// 60 apart around the host, shifted 30 away from the half of the box the heart
// is in. Sends the blaster in from that side. Returns the copy (or nullptr).
eng::GameObject* arrive(const eng::ObjRef& tmpl, const Approach& a, eng::Vec3 host, eng::Vec3 centre,
                        eng::Vec3 heart, eng::Orient rot);
void stop(eng::GameObject* bl);
// The beam 300 units ahead of the blaster, facing the way it came in.
eng::GameObject* fire(const eng::ObjRef& beamTmpl, eng::GameObject* bl, eng::Orient rot);
void clear(eng::ObjRef& beam, eng::ObjRef& bl);

}  // namespace game::blaster

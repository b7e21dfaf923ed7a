/*
 * Sets the stick's axis each tick from one source: nothing while input is blocked, else a drag,
 * else the pad beyond its 0.2 dead zone, else the keys.
 */
#include "engine/ui.h"

#include "engine/world.h"

namespace eng {

void AnalogStick::Update() {
    const Input& in = world().input();
    Vec2 centre = transform().position().xy();
    if (in.pointerDown() && (in.pointer() - centre).length() <= grabRadius) dragging = true;
    if (!in.pointerHeld()) dragging = false;
    Vec2 v;
    if (world().inputBlocked()) {
        // An overlay over the game owns the arrows and the pad.
        dragging = false;
    } else if (dragging) {
        // With radius 40, a pointer 20 right of centre gives 0.5.
        v = (in.pointer() - centre) / radius;
        if (v.length() > 1) v = v.normalized();
    } else if (in.padAxis().length() > 0.2f) {
        v = in.padAxis();
        if (v.length() > 1) v = v.normalized();
    } else {
        v = in.keyAxis();
    }
    current = v;
}

}  // namespace eng

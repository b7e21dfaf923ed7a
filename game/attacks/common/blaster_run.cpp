/*
 * Runs one blaster pass in separate calls that the caller spaces out: `arrive` spawns the mover,
 * `stop` zeroes its speed, `fire` places the beam from where the blaster then stands, and `clear`
 * destroys both. No state is kept here; the caller holds the objects between calls.
 */
#include "game/attacks/common/blaster_run.h"

#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"
#include "game/attacks/common/helpers.h"

namespace game::blaster {

eng::GameObject* arrive(const eng::ObjRef& tmpl, const Approach& a, eng::Vec3 host, eng::Vec3 centre,
                        eng::Vec3 heart, eng::Orient rot) {
    eng::Random& rng = eng::world().random();
    int lane = rng.range(0, 3);
    int side = rng.range(0, 1);
    // Lanes 0, 1 and 2 give -60, 0 and 60 before the shift. With the heart above the centre they
    // end at -90, -30 and 30 from the host, otherwise at -30, 30 and 90.
    float y = lane == 3 ? heart.y : host.y + 60 * float(lane) - 60 + (heart.y > centre.y ? -30.0f : 30.0f);
    bool fromRight = side == 1;
    eng::GameObject* bl = copyOf(tmpl, {host.x + (fromRight ? a.rightX : a.leftX), y, 0}, rot);
    if (Moving* m = mover(bl)) {
        m->dir = fromRight ? -1 : 1;
        m->speed = a.speed;
    }
    if (fromRight) flip(bl);
    return bl;
}

void stop(eng::GameObject* bl) {
    if (Moving* m = mover(bl)) m->speed = 0;
}

eng::GameObject* fire(const eng::ObjRef& beamTmpl, eng::GameObject* bl, eng::Orient rot) {
    if (!bl) return nullptr;
    eng::Vec3 p = bl->transform.position();
    Moving* m = mover(bl);
    // `stop` changes only the speed, so `dir` still tells the side after the blaster has halted.
    // Without a mover the beam goes to the right.
    bool fromRight = m && m->dir == -1;
    eng::GameObject* beam = copyOf(beamTmpl, {p.x + (fromRight ? -300.0f : 300.0f), p.y, 0}, rot);
    if (fromRight) flip(beam);
    return beam;
}

void clear(eng::ObjRef& beam, eng::ObjRef& bl) {
    eng::World& w = eng::world();
    if (eng::GameObject* o = beam.get()) w.destroy(*o);
    if (eng::GameObject* o = bl.get()) w.destroy(*o);
}

}  // namespace game::blaster

/*
 * Places, aims and spawns objects for the attacks. The object helpers accept null, so the result
 * of copyOf can go straight into flip, paint or refOf; the pointer that mover returns still needs
 * a test.
 */
#include "game/attacks/common/helpers.h"

#include <cmath>

#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"

namespace game {

IntPoint ringPoint(int r) {
    IntPoint p;
    if (r <= 0) return p;
    eng::Random& rng = eng::world().random();
    // Redraws until the pair is exact: with r = 5, (3, -4) passes because 9 + 16 = 25. (-r, 0)
    // fits every radius, so there is always a pair to find.
    while (p.x * p.x + p.y * p.y != r * r) {
        p.x = rng.range(-r, r);
        p.y = rng.range(-r, r);
    }
    return p;
}

eng::Vec3 circlePos(eng::Vec3 q, float r, float a) {
    return {q.x + r * eng::cos(a), q.y + r * eng::sin(a), q.z};
}

void LookAt2D(eng::Vec3 target, eng::GameObject& obj) {
    eng::Vec3 p = obj.transform.position();
    eng::Vec2 d = eng::Vec2{target.x - p.x, target.y - p.y}.normalized();
    // A zero direction keeps the world up axis, as a look rotation does.
    eng::Vec2 u = (d.x == 0 && d.y == 0) ? eng::Vec2{0, 1} : eng::Vec2{-d.y, d.x};
    obj.transform.setRotation(eng::Orient::lookUp(u));
}

void blasterAim(eng::GameObject& blaster, eng::Vec3 target) {
    eng::Vec2 p = blaster.transform.inverseTransformPoint(target.xy());
    float theta = eng::atan2(p.x, p.y) * 57.29578f;
    // A target on the local +x axis gives theta 90 and no turn; one on +y gives theta 0 and a
    // quarter turn.
    blaster.transform.rotateZ(90 - theta);
}

eng::Vec2 moveTowards(eng::Vec2 from, eng::Vec2 to, float maxDelta) {
    eng::Vec2 d = to - from;
    float dist = d.length();
    // The zero test guards the division below: with a negative maxDelta, 0 <= maxDelta fails.
    if (dist == 0 || dist <= maxDelta) return to;
    return from + d / dist * maxDelta;
}

Moving* mover(eng::GameObject* o) { return o ? o->get<Moving>() : nullptr; }

void flip(eng::GameObject* o, bool x, bool y) {
    auto* r = o ? o->get<eng::SpriteRenderer>() : nullptr;
    if (!r) return;
    if (x) r->flipX = true;
    if (y) r->flipY = true;
}

void paint(eng::GameObject* o, eng::Color c) {
    if (auto* r = o ? o->get<eng::SpriteRenderer>() : nullptr) r->color = c;
}

eng::GameObject* copyOf(const eng::ObjRef& tmpl, eng::Vec3 pos, eng::Orient rot) {
    eng::GameObject* t = tmpl.get();
    return t ? &eng::world().instantiate(*t, pos, rot) : nullptr;
}

eng::ObjRef refOf(eng::GameObject* o) { return o ? o->ref() : eng::ObjRef(); }

}  // namespace game

/*
 * Swings an angle back and forth between calls and turns a spawned copy into a note at that angle.
 */
#include "game/attacks/common/notes.h"

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/attacks/common/behaviours.h"

namespace game {

void swayNoteAngle(int& i, bool& left) {
    eng::Random& rng = eng::world().random();
    if (!left) {
        // The last climb can start at 299 and reach 338; the last fall can start at 256 and reach
        // 217. The turning call leaves i as it was, so that angle comes twice.
        if (i < 300) i += rng.range(15, 39);
        else left = true;
    } else {
        if (i >= 256) i -= rng.range(15, 39);
        else left = false;
    }
}

void dressAsNote(eng::GameObject& n, int angle, eng::SpriteId picture) {
    n.transform.rotateZ(float(angle));
    if (auto* m = n.get<Moving>()) {
        m->dir = 2;
        m->speed = 85;
    }
    if (auto* r = n.get<eng::SpriteRenderer>()) r->sprite = picture;
    if (auto* box = n.get<eng::BoxCollider>()) box->setSize({0.16f, 0.16f});
    n.tag = "Low";
}

}  // namespace game

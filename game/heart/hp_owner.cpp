/*
 * Finds the object "Canvas" and returns a ref to its first component that is an HpOwner, or an
 * empty ref.
 */
#include "game/heart/hp_owner.h"

#include "engine/world.h"

namespace game {

namespace {
const eng::World::Name kCanvas("Canvas");
}

eng::Ref<HpOwner> hpOwnerOnCanvas() {
    eng::GameObject* canvas = eng::world().find(kCanvas);
    if (!canvas) return {};
    for (auto& c : canvas->components())
        if (dynamic_cast<HpOwner*>(c.get())) return c->ref<HpOwner>();
    return {};
}

}  // namespace game

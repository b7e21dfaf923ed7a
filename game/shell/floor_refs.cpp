/*
 * Stores references to a built floor and uses them to open the battle. keepFloor comes first, then
 * pickStick, since raiseBox and rearm act on the stick chosen there.
 */
#include "game/shell/floor_refs.h"

#include "game/frontend/ui_kit.h"
#include "game/heart/heart_controller.h"

namespace game {

void FloorRefs::keepFloor(const BattleFloor& f) {
    BigPlane = f.box.plane->ref();
    Hurt = f.heart->gameObject().ref();
    J1 = f.stick.object->ref();
    if (f.staticStick.object) J2 = f.staticStick.object->ref();
    Knob = f.stick.stick->ref<eng::AnalogStick>();
}

void FloorRefs::raiseBox(eng::Vec2 size) {
    ui::setActive(BigPlane, true);
    ui::setActive(Hurt, true);
    eng::GameObject* plane = BigPlane.get();
    if (!plane) return;
    plane->transform.localScale = {size.x, size.y, 0};
    if (eng::GameObject* h = Hurt.get()) h->transform.setPosition(plane->transform.position());
    // Clears the last thumb position, so the heart does not start the battle drifting.
    if (eng::AnalogStick* k = Knob.get()) k->setValue({0, 0});
    ui::setActive(Jostik, true);
}

void FloorRefs::rearm() { rearmStick(Knob.get(), Jostik.get()); }

}  // namespace game

#pragma once
// What a battle's controller keeps of its floor once it is built: the box,
// the heart, the stick in use and the palette its shots are drawn in. The
// fields keep the names the dumps and the attacks know.
#include "engine/core.h"
#include "engine/ui.h"
#include "game/frontend/comfort.h"
#include "game/shell/battle_floor.h"

namespace game {

struct FloorRefs {
    eng::ObjRef BigPlane;  // the box
    eng::ObjRef Hurt;      // the heart
    // The story's two sticks: `J1` follows the thumb (`Knob` is its stick),
    // `J2` stays put; `Jostik` is the one the setting picked.
    eng::ObjRef J1, J2;
    eng::Ref<eng::AnalogStick> Knob;
    eng::ObjRef Jostik;
    // The player's palette (the colour-blind pair when chosen).
    eng::Color Orange = comfort::orange();
    eng::Color Cyan = comfort::blue();

    // Keeps the box, the heart and the sticks of `f`.
    void keepFloor(const BattleFloor& f);
    // The fixed stick when `fixed`, else the one that follows the thumb.
    void pickStick(bool fixed) { Jostik = fixed ? J2 : J1; }
    // Shows the box at `size` with the heart in its centre, and the stick at
    // rest.
    void raiseBox(eng::Vec2 size);
    // The stick waits at our layout's resting place until the thumb moves it.
    void rearm();
};

}  // namespace game

/*
 * Builds a battle's floor in a fixed order, filling one BattleFloor that the optional steps can
 * look at and change on the way; the longer overload only packs its arguments into a spec without
 * such steps.
 */
#include "game/shell/battle_floor.h"

namespace game {

BattleFloor buildBattleFloor(eng::World& w, const BattleFloorSpec& spec) {
    BattleFloor f;
    f.box = buildBattleBox(w, spec.centre, spec.baseSize, spec.boxSize);
    // Only the box is filled in by now: both sticks are empty and the heart is still null.
    if (spec.afterBox) spec.afterBox(f);
    f.stick = buildStick(w, kStickRest, true, spec.stickName);
    if (spec.staticStickName) f.staticStick = buildStick(w, kStickRest, false, spec.staticStickName);
    if (spec.afterStick) spec.afterStick(f);
    f.heart = &buildHeart(w, spec.centre, spec.rules, spec.sd, f.stick.stick);
    return f;
}

BattleFloor buildBattleFloor(eng::World& w, eng::Vec3 centre, eng::Vec2 baseSize, eng::Vec2 boxSize,
                             HeartRules rules, AudioManagare* sd) {
    BattleFloorSpec spec;
    spec.centre = centre;
    spec.baseSize = baseSize;
    spec.boxSize = boxSize;
    spec.rules = rules;
    spec.sd = sd;
    return buildBattleFloor(w, spec);
}

}  // namespace game

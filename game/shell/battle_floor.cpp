#include "game/shell/battle_floor.h"

namespace game {

BattleFloor buildBattleFloor(eng::World& w, eng::Vec3 centre, eng::Vec2 baseSize, eng::Vec2 boxSize,
                             HeartRules rules, AudioManagare* sd) {
    BattleFloor f;
    f.box = buildBattleBox(w, centre, baseSize, boxSize);
    f.stick = buildStick(w, kStickRest, true);
    f.heart = &buildHeart(w, centre, rules, sd, f.stick.stick);
    return f;
}

}  // namespace game

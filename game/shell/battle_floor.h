#pragma once
// The heart-and-box set-up of a battle: the box, the dynamic stick and the
// heart in the box's centre under the mode's rules, made in that order.
#include "engine/world.h"
#include "game/heart/audio_managare.h"
#include "game/heart/battle_box.h"
#include "game/heart/heart_controller.h"

namespace game {

struct BattleFloor {
    BattleBox box;
    StickParts stick;
    HeartController* heart = nullptr;
};

// The box at `centre` (`baseSize` at scale 1, scaled to `boxSize`), the stick
// at its rest and the heart; the heart hears `sd` and follows the stick.
BattleFloor buildBattleFloor(eng::World& w, eng::Vec3 centre, eng::Vec2 baseSize, eng::Vec2 boxSize,
                             HeartRules rules, AudioManagare* sd);

}  // namespace game

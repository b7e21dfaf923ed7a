#pragma once
// The heart-and-box set-up of a battle: the box, the stick (or the story's
// two sticks) and the heart in the box's centre under the mode's rules, made
// in that order. A mode that makes objects of its own in between (the dump
// lists objects in the order they were made) passes them as steps.
#include <functional>

#include "engine/world.h"
#include "game/heart/audio_manager.h"
#include "game/heart/battle_box.h"
#include "game/heart/heart_controller.h"

namespace game {

struct BattleFloor {
    BattleBox box;
    StickParts stick;        // the dynamic stick; the heart follows it
    StickParts staticStick;  // the story's second stick; empty elsewhere
    HeartController* heart = nullptr;
};

struct BattleFloorSpec {
    eng::Vec3 centre;
    eng::Vec2 baseSize{1, 1};  // the box at scale 1
    eng::Vec2 boxSize;         // the box as the battle opens
    HeartRules rules;
    AudioManagare* sd = nullptr;  // what the heart plays its sounds through
    const char* stickName = "Jostik";
    // A second stick that stays put (the story battle); none when null.
    const char* staticStickName = nullptr;
    // The mode's own objects: made right after the box, and after the
    // stick(s) just before the heart.
    std::function<void(BattleFloor&)> afterBox, afterStick;
};

BattleFloor buildBattleFloor(eng::World& w, const BattleFloorSpec& spec);

// The box at `centre` (`baseSize` at scale 1, scaled to `boxSize`), the stick
// at its rest and the heart; the heart hears `sd` and follows the stick.
BattleFloor buildBattleFloor(eng::World& w, eng::Vec3 centre, eng::Vec2 baseSize, eng::Vec2 boxSize,
                             HeartRules rules, AudioManagare* sd);

}  // namespace game

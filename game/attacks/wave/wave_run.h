#pragma once
// What every wave arena attack does with the box, the heart and the
// controller, on top of the wave lifecycle. Each attack's EndAttack spells out
// its own order of steps, since that order decides where the heart ends up.
#include "engine/core.h"
#include "game/attacks/common/attack_base.h"

namespace game {

class WaveRun : public WaveAttack {
protected:
    eng::GameObject* boxObj() const { return box(); }
    eng::GameObject* heartObj() const { return heart(); }
    // The controller's sound player becomes the attack's.
    void takeSound();
    void moveBox(eng::Vec3 to);
    void shiftBox(float dy);
    void placeHeart(eng::Vec3 at);
    // The wave is over: the controller counts down to the next one.
    void mainMenu();
    // The steps every end shares: no more schedules, disabled. Routines are
    // stopped by each attack, since some outlive the wave on purpose; a
    // looping routine is stopped by its name, which also takes its first
    // instance when a wave is cut short before the first loop.
    void stopAll();
};

}  // namespace game

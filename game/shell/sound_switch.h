#pragma once
// The battles' sound button ("Zvuk"): its tone follows the master volume.
#include "engine/math.h"
#include "game/frontend/ui_kit.h"

namespace game {

// The button's tone while the sound is on and while it is off.
struct SwitchTones {
    eng::Color on = ui::kWhite;
    eng::Color off = ui::kGrey;
};

// Colours the scene's sound button by whether the sound is on.
void showSoundSwitch(SwitchTones tones = {});
// Switches the sound (stored) and recolours the button.
void flipSoundSwitch(SwitchTones tones = {});

}  // namespace game

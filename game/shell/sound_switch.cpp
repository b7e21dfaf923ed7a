#include "game/shell/sound_switch.h"

#include "engine/audio.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/frontend/pause.h"
#include "game/frontend/ui_kit.h"

namespace game {

namespace {
const eng::World::Name kZvuk("Zvuk");
}

void showSoundSwitch(SwitchTones tones) {
    eng::GameObject* z = eng::world().find(kZvuk);
    auto* img = z ? z->get<eng::Image>() : nullptr;
    // The arenas keep the same two tones as the pause menu's sound switch,
    // which recolours this button too.
    if (img) img->color = eng::audio().masterVolume() == 1.0f ? tones.on : tones.off;
}

void flipSoundSwitch(SwitchTones tones) {
    switchSound();
    showSoundSwitch(tones);
}

}  // namespace game

#pragma once
// The arenas' sound button ("Zvuk"): its tone follows the master volume.
namespace game {

// Colours the scene's sound button white while the sound is on, grey while off.
void showSoundSwitch();
// Switches the sound (stored) and recolours the button.
void flipSoundSwitch();

}  // namespace game

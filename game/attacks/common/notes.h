#pragma once
// The note stream shared by the timed arena and the first boss's song: a
// swaying angle and bread copies dressed as falling notes.
#include "engine/assets.h"
#include "engine/core.h"

namespace game {

// Climbs by 15..39 while below 300, then falls by 15..39 while at 256 or more;
// the step that crosses a limit only turns the direction.
void swayNoteAngle(int& i, bool& left);

// Turns the copy by `angle` about its own z, makes it cross every wall at
// speed 85, gives it the note picture, a 0.16 x 0.16 box and the tag "Low".
void dressAsNote(eng::GameObject& n, int angle, eng::SpriteId picture);

}  // namespace game

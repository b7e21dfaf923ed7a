#pragma once
// The wave arena's texts live in assets/text/wave_arena.json and are read with
// the one text call; this gives the variant they are read in.
#include "game/text.h"

namespace game {

inline constexpr const char* kWaveTable = "wave_arena";

// Russian when the language flag `rus` is 1, cultured when the stored culture
// mode is 1 (crude by default, as the menu shows it).
Variant waveVariant(int rus);

}  // namespace game

/*
 * Builds the variant anew on each call; only 1 means Russian.
 */
#include "game/arena/wave/wave_text.h"

#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"

namespace game {

Variant waveVariant(int rus) { return Variant{rus == 1, keys::cultured()}; }

}  // namespace game

/*
 * Pairs the caller's language flag with the stored culture mode, which is read afresh on each
 * call.
 */
#include "game/arena/wave/wave_text.h"

#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"

namespace game {

Variant waveVariant(int rus) { return Variant{rus == 1, prefs().GetInt(keys::kCulM, 0) == 1}; }

}  // namespace game

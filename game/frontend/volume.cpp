/*
 * Keeps two volume levels in the preferences and turns them into audio group gains; reads and
 * writes both go through onGrid(), so an off-step stored value never reaches the audio groups.
 */
#include "game/frontend/volume.h"

#include <algorithm>

#include "engine/audio.h"
#include "game/frontend/pref_keys.h"
#include "game/frontend/prefs.h"

namespace game::volume {

namespace {

const char* keyOf(Kind k) { return k == Kind::Music ? keys::kMusicVol : keys::kSfxVol; }

eng::AudioGroup groupOf(Kind k) { return k == Kind::Music ? eng::AudioGroup::Music : eng::AudioGroup::Effects; }

int onGrid(int percent) {
    int p = std::clamp(percent, 0, kMax);
    // Rounds to the nearest step, halves up: 44 gives 49 / 10 * 10 = 40, and 45 gives 50.
    return (p + kStep / 2) / kStep * kStep;
}

}  // namespace

int level(Kind k) { return onGrid(prefs().GetInt(keyOf(k), keys::intDefault(keyOf(k)))); }

void setLevel(Kind k, int percent) {
    prefs().SetInt(keyOf(k), onGrid(percent));
    eng::audio().setGroupVolume(groupOf(k), gainOf(level(k)));
}

int step(Kind k, int direction) {
    setLevel(k, level(k) + (direction > 0 ? kStep : direction < 0 ? -kStep : 0));
    return level(k);
}

void apply() {
    for (Kind k : {Kind::Music, Kind::Effects}) eng::audio().setGroupVolume(groupOf(k), gainOf(level(k)));
}

float gainOf(int percent) {
    // 50 % gives 0.5 squared, a gain of 0.25.
    float share = float(onGrid(percent)) / float(kMax);
    return share * share;
}

}  // namespace game::volume

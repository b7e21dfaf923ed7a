#pragma once
// The sound-effect player every scene carries: one throw-away audio object per
// request, so overlapping sounds all play.
#include <vector>

#include "engine/assets.h"
#include "engine/core.h"

namespace game {

class AudioManagare : public eng::ComponentT<AudioManagare> {
public:
    eng::ObjRef sfx;               // template with an audio source
    std::vector<eng::ClipId> Sound;

    void SoundPlay(int soundNum);
};

// Sound indices played since the last call (for the state dump).
std::vector<int> takePlayedSounds();
const std::vector<int>& playedSounds();

// Builds the "AudioManagare" object with its sfx template and the shared clip array.
AudioManagare& addAudioManagare(eng::World& w);

}  // namespace game

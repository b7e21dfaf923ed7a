#pragma once
// The recipe of every sound index and of every music loop.
#include <string>
#include <vector>

#include "engine/synth.h"

namespace game {

constexpr int kSoundCount = 36;

// Levels as made (full scale 1), before the scene's and the player's volumes. Every
// music loop has the same RMS, so scenes do not jump in loudness; effects sit a few
// dB above the music, each one's loudest sample at the same level, low enough that
// a couple of them over the music stay under full scale.
constexpr double kMusicRms = 0.133;   // -17.5 dBFS; -21.9 at the scenes' volume
constexpr double kMusicPeak = 0.79;   // a ceiling only (-2 dBFS)
constexpr double kEffectPeak = 0.45;  // -6.9 dBFS
// The volume every scene plays its music at.
constexpr float kMusicVolume = 0.6f;

// Empty recipe outside 0..kSoundCount-1.
eng::synth::Recipe soundRecipe(int index);
// "sfx00".."sfx35": the clip name of a sound index.
std::string soundClipName(int index);

// The voice blip a speaker plays per typed character and the blip that ends its line
// (the same index for speakers without a separate end).
struct SpeakerBlips {
    const char* speaker;
    int voice;
    int end;
};
const std::vector<SpeakerBlips>& speakerBlips();

// "battle", "menu", "arena", "boss2", "ending".
const std::vector<std::string>& musicNames();
// The loop of a music name; a score without parts or drums when the name is unknown.
eng::synth::LoopScore musicScore(const std::string& name);
// "music_battle" for "battle".
std::string musicClipName(const std::string& name);

}  // namespace game

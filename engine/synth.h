#pragma once
// A small chiptune synthesiser: sound effects and music loops are made from short
// recipes at start-up instead of being shipped as recordings.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"

namespace eng::synth {

constexpr int kRate = 44100;

enum class Wave { Square, Triangle, Saw, Sine, Noise };

// Linear attack and decay to a sustain level; the release ramp always ends the tone
// at zero, so a tone never clicks when it stops.
struct Envelope {
    double attack = 0.002;  // s
    double decay = 0;       // s
    double sustain = 1;     // 0..1
    double release = 0.01;  // s, the last part of the tone
};

// One oscillator under an envelope. Noise is sample-and-hold: `freq` is how often
// it picks a new value, so a low `freq` rumbles and a high one hisses.
struct Tone {
    Wave wave = Wave::Square;
    double freq = 440;       // Hz at the start
    double freqEnd = 0;      // Hz at the end; 0 keeps `freq`
    bool slideInPitch = true;  // exponential slide (even in semitones) or linear in Hz
    double duty = 0.5;       // square: share of the period spent high
    double length = 0.1;     // s, release included
    double volume = 0.5;
    Envelope env;
    double vibratoHz = 0;
    double vibratoSemitones = 0;
    double lowpass = 0;      // one-pole cut-off in Hz; 0: none
    double lowpassEnd = 0;   // cut-off at the end; 0 keeps `lowpass`
    double start = 0;        // s, where the tone begins in the mix
    uint32_t seed = 1;       // noise generator seed
};

// The mix is finished in this order: `gain`, centring, `rms`, `peak`, then clamping
// to full scale.
struct Recipe {
    std::vector<Tone> layers;
    double gain = 1;     // applied to the mix
    bool centre = true;  // removes the mix's DC (edges kept where they are)
    double rms = 0;      // > 0: the whole mix scaled to this RMS level (full scale 1)
    // > 0: the loudest sample's level; with `rms` set, only a ceiling (the mix is
    // scaled down if it would pass it).
    double peak = 0;
};

// Subtracts the mean of `s` under a window that is flat in the middle and falls to 0
// over the first and last few milliseconds, so the mix sums to zero and its first and
// last samples do not move.
void removeDc(std::vector<float>& s, int rate = kRate);
// Root mean square and largest magnitude of `s` (0 when empty).
double rmsOf(const std::vector<float>& s);
double peakOf(const std::vector<float>& s);

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midi);

struct Note {
    double freq = 0;  // Hz; 0 is a rest
    double length = 0.1;
};

// Copies of `voice` at each note's pitch and length, one after another from `start`.
std::vector<Tone> sequence(const Tone& voice, const std::vector<Note>& notes, double start = 0);

// Length in seconds of the mixed recipe (the end of its last layer).
double recipeLength(const Recipe& r);
// Mixes the layers into `out` (resized to the recipe's length), full scale +-1.
void renderMix(const Recipe& r, std::vector<float>& out, int rate = kRate);
Clip makeClip(const std::string& name, const Recipe& r, int rate = kRate);
// The number of samples makeClip gives, without making them.
size_t clipFrames(const Recipe& r, int rate = kRate);

// A procedural music loop: pitched parts and a drum line over a grid of steps.
// Shorter parts cycle under longer ones; the whole pattern repeats until the loop is
// at least `minLength` long. Every note ends inside the loop, so the end meets the start.
constexpr int kRest = -1;  // silence for one step
constexpr int kHold = -2;  // the previous note lasts one more step

struct LoopPart {
    Tone voice;              // wave, duty, volume, envelope; pitch and length come per step
    std::vector<int> steps;  // MIDI note, kRest or kHold per step
};

struct LoopScore {
    double bpm = 120;
    int stepsPerBeat = 2;
    std::vector<LoopPart> parts;
    std::string drums;       // per step: 'k' kick, 's' snare, 'h' hat, 'o' open hat, '.' nothing
    double drumVolume = 0.3;
    double minLength = 8;    // s
    double gain = 1;
    double rms = 0;          // > 0: the loop's level (see Recipe)
    double peak = 0;
};

double loopStepSeconds(const LoopScore& score);
Recipe loopRecipe(const LoopScore& score, double* lengthOut = nullptr);
Clip buildLoop(const std::string& name, const LoopScore& score, int rate = kRate);
// The number of samples buildLoop gives, without making them.
size_t loopFrames(const LoopScore& score, int rate = kRate);

}  // namespace eng::synth

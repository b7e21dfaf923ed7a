/*
 * Describes the game's sounds and tunes as data for the synthesiser. An effect is a stack of
 * tones: soundRecipe finds it by index and gives it the shared peak. A tune is a set of parts
 * written as rows of steps, mostly with a drum pattern: musicScore finds it by name and gives it
 * the shared levels. An index or name that is not known yields an empty result with no levels set.
 * The indexes and names are repeated in the lists of speakers and tunes, so the two sides must
 * change together.
 */
#include "game/sound_recipes.h"

#include <cstdio>

namespace game {

namespace {

using eng::synth::kHold;
using eng::synth::kRest;
using eng::synth::LoopPart;
using eng::synth::LoopScore;
using eng::synth::Note;
using eng::synth::noteHz;
using eng::synth::Recipe;
using eng::synth::Tone;
using eng::synth::Wave;

// Reads like a line of a patch sheet: T(Wave::Square, 440, 0.1, 0.4).to(220).duty(0.25)
struct T {
    Tone t;
    // Sets the four values every tone needs; the rest keep Tone's defaults until a setter changes
    // them. Each setter returns the same object, which is what lets the calls be chained.
    T(Wave w, double freq, double length, double volume) {
        t.wave = w;
        t.freq = freq;
        t.length = length;
        t.volume = volume;
    }
    T& to(double f) { t.freqEnd = f; return *this; }
    T& linear() { t.slideInPitch = false; return *this; }
    T& duty(double d) { t.duty = d; return *this; }
    T& env(double a, double d, double s, double r) { t.env = {a, d, s, r}; return *this; }
    T& at(double s) { t.start = s; return *this; }
    T& vib(double hz, double semis) { t.vibratoHz = hz; t.vibratoSemitones = semis; return *this; }
    T& lp(double from, double to = 0) { t.lowpass = from; t.lowpassEnd = to; return *this; }
    T& seed(uint32_t s) { t.seed = s; return *this; }
    // Lets a finished chain stand directly in a list of Tones. It returns a copy, so nothing
    // points at the temporary once the expression ends.
    operator Tone() const { return t; }
};

Recipe mix(std::initializer_list<Tone> layers, double gain = 1) {
    Recipe r;
    r.layers = layers;
    r.gain = gain;
    return r;
}

// Appends at the end and keeps the order. Callers count on this when they reach for layers.back()
// or a fixed index to change the last note.
void add(Recipe& r, const std::vector<Tone>& tones) {
    r.layers.insert(r.layers.end(), tones.begin(), tones.end());
}

// Gives every note the same length. Pitches are MIDI numbers, so 12 more is an octave up; a longer
// last note has to be set on the finished layer.
std::vector<Note> notes(std::initializer_list<double> midi, double length) {
    std::vector<Note> out;
    for (double m : midi) out.push_back({noteHz(m), length});
    return out;
}

// Speakers: each voice has its own pitch and waveform so lines can be told apart
// by ear. Blips stay under 80 ms because they play once per typed character.
constexpr double kNarrationHz = 988;  // B5
constexpr double kBoss1Hz = 98;       // G2
constexpr double kThirdHz = 392;      // G4
constexpr double kOtherHz = 247;      // B3
constexpr double kBoss2Hz = 147;      // D3
constexpr double kFourthHz = 587;     // D5
constexpr double kFifthHz = 740;      // F#5

Recipe narrationBlip() {
    return mix({T(Wave::Square, kNarrationHz, 0.025, 0.32).env(0.001, 0.006, 0.6, 0.008)});
}

// The last blip of a line is longer and drops further: 98 Hz falls to 73.5, against about 95 for a
// plain one. The square sits an octave above at 196 Hz, and the noise stops after 0.6 of the
// length, so it colours only the start.
Recipe boss1Blip(bool end) {
    double len = end ? 0.075 : 0.06;
    return mix({T(Wave::Saw, kBoss1Hz, len, 0.5).to(end ? kBoss1Hz * 0.75 : kBoss1Hz * 0.97)
                    .env(0.002, 0.02, 0.7, 0.02),
                T(Wave::Square, kBoss1Hz * 2, len, 0.14).duty(0.3).env(0.002, 0.02, 0.5, 0.02),
                T(Wave::Noise, 2400, len * 0.6, 0.12).lp(1800).env(0.001, 0.01, 0.5, 0.01)
                    .seed(14)});
}

// The closing blip slides from 392 to about 329 Hz. It is written out apart from the plain one
// because its envelope differs as well as its length.
Recipe thirdBlip(bool end) {
    if (!end) return mix({T(Wave::Triangle, kThirdHz, 0.045, 0.55).env(0.002, 0.01, 0.7, 0.015)});
    return mix({T(Wave::Triangle, kThirdHz, 0.07, 0.55).to(kThirdHz * 0.84)
                    .env(0.002, 0.02, 0.6, 0.025)});
}

Recipe otherBlip(bool end) {
    double len = end ? 0.07 : 0.05;
    return mix({T(Wave::Square, kOtherHz, len, 0.3).duty(0.125).to(end ? kOtherHz * 0.8 : 0)
                    .env(0.002, 0.015, 0.6, 0.02)});
}

// At the end of a line only the square falls, from 147 to about 110 Hz; the triangle stays on the
// note and keeps the voice recognisable.
Recipe boss2Blip(bool end) {
    double len = end ? 0.075 : 0.055;
    return mix({T(Wave::Square, kBoss2Hz, len, 0.32).duty(0.25).to(end ? kBoss2Hz * 0.75 : 0)
                    .env(0.002, 0.02, 0.6, 0.02),
                T(Wave::Triangle, kBoss2Hz, len, 0.3).env(0.002, 0.02, 0.6, 0.02)});
}

// At 30 Hz the vibrato makes one and a half swings in the 0.05 seconds, enough for a quiver within
// a single character.
Recipe fourthBlip() {
    return mix({T(Wave::Sine, kFourthHz, 0.05, 0.6).vib(30, 0.4).env(0.003, 0.01, 0.7, 0.02),
                T(Wave::Square, kFourthHz, 0.05, 0.08).env(0.003, 0.01, 0.5, 0.02)});
}

Recipe fifthBlip() {
    return mix({T(Wave::Saw, kFifthHz, 0.035, 0.35).env(0.001, 0.01, 0.6, 0.012)});
}

// Everything sinks together: the three pitched layers slide down while the filter on the noise
// closes from 900 to 120. The saw and the square start a fifth apart, 110 and 165 Hz.
Recipe boss1End() {
    return mix({T(Wave::Saw, 110, 1.1, 0.35).to(41).env(0.003, 0.3, 0.6, 0.5),
                T(Wave::Square, 165, 1.0, 0.18).duty(0.25).to(55).env(0.003, 0.3, 0.5, 0.5),
                T(Wave::Noise, 3000, 0.9, 0.3).lp(900, 120).env(0.002, 0.2, 0.5, 0.5).seed(7),
                T(Wave::Sine, 55, 1.1, 0.4).to(30).env(0.005, 0.2, 0.8, 0.6)});
}

Recipe slash() {
    return mix({T(Wave::Noise, 44100, 0.22, 0.5).lp(9000, 700).env(0.001, 0.05, 0.5, 0.12).seed(6),
                T(Wave::Saw, 1400, 0.16, 0.18).to(260).env(0.001, 0.04, 0.5, 0.08)});
}

Recipe rumble() {
    return mix({T(Wave::Noise, 260, 0.9, 0.7).lp(320).env(0.08, 0.2, 0.8, 0.4).seed(8),
                T(Wave::Sine, 48, 0.9, 0.35).vib(7, 1.5).env(0.08, 0.2, 0.8, 0.4)});
}

// The two pitched layers start an octave apart, then the square slides from 110 to 70 Hz while the
// saw holds 55, so the sound sours as it fades.
Recipe blasterFire() {
    return mix({T(Wave::Noise, 44100, 0.6, 0.45).lp(6000, 500).env(0.002, 0.1, 0.6, 0.35).seed(9),
                T(Wave::Square, 110, 0.6, 0.2).to(70).env(0.002, 0.1, 0.7, 0.3),
                T(Wave::Saw, 55, 0.6, 0.3).env(0.002, 0.1, 0.7, 0.3)});
}

// The square keeps an octave below the sine from start to finish: 150 against 300, then 700
// against 1400. Changing one slide alone would pull them apart.
Recipe blasterAppear() {
    return mix({T(Wave::Sine, 300, 0.5, 0.45).to(1400).vib(14, 0.5).env(0.05, 0.0, 1, 0.08),
                T(Wave::Square, 150, 0.5, 0.08).duty(0.125).to(700).env(0.05, 0.0, 1, 0.08)});
}

Recipe blasterCharge() {
    // A click of 0.012 seconds; the rising square starts at exactly that moment, so changing this
    // length means changing its at() too.
    return mix({T(Wave::Noise, 44100, 0.012, 0.6).env(0.0005, 0.004, 0.4, 0.006).seed(11),
                T(Wave::Square, 200, 0.16, 0.25).to(820).at(0.012).env(0.004, 0.03, 0.7, 0.05)});
}

Recipe bossHit() {
    return mix({T(Wave::Noise, 5000, 0.16, 0.55).env(0.001, 0.03, 0.5, 0.1).seed(12),
                T(Wave::Square, 190, 0.15, 0.3).to(55).env(0.001, 0.03, 0.6, 0.08),
                T(Wave::Noise, 700, 0.12, 0.4).lp(1200).env(0.001, 0.02, 0.6, 0.06).seed(120)},
               0.85);
}

Recipe munching() {
    Recipe r;
    // Three bites start at 0, 0.13 and 0.26 seconds. Each is 0.08 long, which leaves a gap of
    // 0.05. The noise gets lower, 1800, 1500, 1200, and each bite has its own seed so they do not
    // sound like one sample repeated.
    for (int i = 0; i < 3; ++i) {
        double at = 0.13 * i;
        r.layers.push_back(T(Wave::Noise, 1800 - 300 * i, 0.08, 0.6).lp(2200).at(at)
                               .env(0.003, 0.02, 0.5, 0.04).seed(uint32_t(130 + i)));
        r.layers.push_back(T(Wave::Triangle, 140, 0.05, 0.25).to(90).at(at)
                               .env(0.002, 0.01, 0.6, 0.03));
    }
    return r;
}

Recipe eatChime() {
    Recipe r;
    // The notes bring pitch and length, the T only the timbre. The second run plays the same four
    // notes an octave higher: 72 and 84, 76 and 88, 79 and 91, 84 and 96.
    add(r, eng::synth::sequence(T(Wave::Square, 1, 1, 0.16).duty(0.25).env(0.002, 0.02, 0.6, 0.03),
                                notes({72, 76, 79, 84}, 0.07)));
    add(r, eng::synth::sequence(T(Wave::Triangle, 1, 1, 0.3).env(0.002, 0.02, 0.7, 0.03),
                                notes({84, 88, 91, 96}, 0.07)));
    // The last layer is the top note of the triangle run. It goes from 0.07 to 0.2 seconds so the
    // chime rings out instead of stopping dead.
    r.layers.back().length = 0.2;
    r.layers.back().env.release = 0.15;
    return r;
}

Recipe heartHit() {
    return mix({T(Wave::Square, 620, 0.2, 0.35).to(140).env(0.001, 0.04, 0.7, 0.08),
                T(Wave::Square, 310, 0.2, 0.15).duty(0.3).to(70).env(0.001, 0.04, 0.7, 0.08),
                T(Wave::Noise, 8000, 0.06, 0.3).env(0.001, 0.02, 0.4, 0.03).seed(19)});
}

Recipe darkSting() {
    // A diminished chord low down, swelling in and dying slowly.
    Recipe r;
    const double chord[] = {38, 41, 44, 50};
    // The bound has to match the number of notes in the chord above.
    for (int i = 0; i < 4; ++i)
        r.layers.push_back(T(Wave::Saw, noteHz(chord[i]), 1.6, 0.16).lp(1400, 250)
                               .vib(5, 0.12).env(0.06, 0.4, 0.6, 0.9));
    r.layers.push_back(T(Wave::Noise, 180, 1.2, 0.3).lp(200).env(0.01, 0.3, 0.5, 0.7).seed(29));
    return r;
}

Recipe flickerTick() {
    return mix({T(Wave::Square, 2100, 0.012, 0.35).env(0.0005, 0.003, 0.5, 0.005)});
}

// Both layers fall by the same proportion, the square an octave under the triangle: 475 to 950 at
// the start and 90 to 180 at the end.
Recipe drop() {
    return mix({T(Wave::Triangle, 950, 0.3, 0.5).to(180).env(0.002, 0.05, 0.7, 0.12),
                T(Wave::Square, 475, 0.25, 0.08).duty(0.125).to(90).env(0.002, 0.05, 0.6, 0.1)});
}

Recipe menuMove() {
    return mix({T(Wave::Square, 660, 0.04, 0.35).duty(0.25).env(0.001, 0.01, 0.5, 0.02)});
}

Recipe menuSelect() {
    Recipe r;
    // Rises a fifth, from 76 to 83; menuBack plays the same two notes the other way round, so the
    // pair is heard as forward and back.
    add(r, eng::synth::sequence(T(Wave::Square, 1, 1, 0.35).env(0.001, 0.02, 0.6, 0.02),
                                notes({76, 83}, 0.06)));
    r.layers.back().length = 0.1;
    return r;
}

Recipe menuBack() {
    Recipe r;
    add(r, eng::synth::sequence(T(Wave::Triangle, 1, 1, 0.5).env(0.001, 0.02, 0.6, 0.02),
                                notes({83, 76}, 0.06)));
    return r;
}

Recipe trophyChime() {
    Recipe r;
    add(r, eng::synth::sequence(T(Wave::Sine, 1, 1, 0.35).env(0.002, 0.05, 0.6, 0.05),
                                notes({84, 88, 91, 96, 100}, 0.08)));
    add(r, eng::synth::sequence(T(Wave::Square, 1, 1, 0.08).duty(0.125).env(0.002, 0.05, 0.5, 0.05),
                                notes({84, 88, 91, 96, 100}, 0.08)));
    // Five notes in each run make the layers 0 to 4 and 5 to 9, so these are the two closing
    // notes, sounding together. Another note in either run would shift the indexes. The pointers
    // hold because nothing is added to the layers inside the loop.
    for (Tone* t : {&r.layers[4], &r.layers[9]}) {
        t->length = 0.5;
        t->env.release = 0.4;
        t->vibratoHz = 6;
        t->vibratoSemitones = 0.15;
    }
    return r;
}

Recipe softClick() {
    // Long and bright enough to be heard over the menu music: a wooden tick with a
    // short body under it.
    return mix({T(Wave::Triangle, 1500, 0.045, 0.35).to(1100).env(0.0005, 0.015, 0.7, 0.02),
                T(Wave::Square, 750, 0.04, 0.2).to(600).env(0.0005, 0.01, 0.6, 0.015),
                T(Wave::Noise, 44100, 0.008, 0.15).lp(3000).env(0.0005, 0.001, 0.5, 0.005).seed(16)});
}

// One octave up for on and the same octave down for off, so the direction alone tells the state.
Recipe toggle(bool on) {
    return mix({T(Wave::Square, on ? 440 : 880, 0.08, 0.35).to(on ? 880 : 440)
                    .env(0.002, 0.02, 0.6, 0.03)});
}

Recipe heal() {
    Recipe r;
    r.layers.push_back(T(Wave::Triangle, 400, 0.32, 0.45).to(1200).vib(9, 0.3)
                           .env(0.01, 0.05, 0.7, 0.12));
    add(r, eng::synth::sequence(T(Wave::Sine, 1, 1, 0.2).env(0.002, 0.02, 0.5, 0.03),
                                notes({91, 96, 100}, 0.06), 0.2));
    return r;
}

Recipe shopBuy() {
    Recipe r;
    r.layers.push_back(T(Wave::Noise, 44100, 0.05, 0.3).lp(7000).env(0.001, 0.01, 0.5, 0.03)
                           .seed(21));
    add(r, eng::synth::sequence(T(Wave::Square, 1, 1, 0.2).duty(0.25).env(0.001, 0.02, 0.6, 0.03),
                                notes({79, 84, 88, 91}, 0.05), 0.03));
    // Lengthens the final note only; the noise went in first, so it is not the one at the back.
    r.layers.back().length = 0.18;
    r.layers.back().env.release = 0.12;
    return r;
}

Recipe coin() {
    return mix({T(Wave::Square, noteHz(83), 0.06, 0.35).env(0.001, 0.0, 1, 0.01),
                T(Wave::Square, noteHz(88), 0.25, 0.35).at(0.06).env(0.001, 0.05, 0.6, 0.15)});
}

// Two beeps of 0.1 seconds with 0.05 of silence between them: the second starts at 0.15 and ends
// at 0.25.
Recipe warningBeep() {
    return mix({T(Wave::Square, 880, 0.1, 0.35).env(0.002, 0.0, 1, 0.01),
                T(Wave::Square, 880, 0.1, 0.35).at(0.15).env(0.002, 0.0, 1, 0.01)});
}

// The envelopes fill their layers exactly: 0.1 + 0.06 + 0.1 = 0.26 for the first and 0.05 + 0.09 =
// 0.14 for the second. The second starts where the first ends, so a whole beat lasts 0.4 seconds.
// A new length needs new envelope times, or the silence at the seam is lost.
Recipe wingFlap() {
    // Starts and ends silent so the loop has no seam: a strong down-stroke, a soft up-stroke.
    return mix({T(Wave::Noise, 44100, 0.26, 0.8).lp(350, 1600).env(0.1, 0.06, 0.4, 0.1).seed(35),
                T(Wave::Noise, 44100, 0.14, 0.4).lp(900, 300).at(0.26).env(0.05, 0.0, 1, 0.09)
                    .seed(350)});
}

}  // namespace

namespace {

// The position in this list is the sound's identity. speakerBlips names its voices by these
// numbers, so inserting a case and moving the others would give speakers the wrong voice.
Recipe designed(int index) {
    switch (index) {
        case 0: return boss1End();
        case 1: return menuMove();
        case 2: return narrationBlip();
        case 3: return menuSelect();
        case 4: return menuBack();
        case 5: return trophyChime();
        case 6: return slash();
        case 7: return boss1Blip(true);
        case 8: return rumble();
        case 9: return blasterFire();
        case 10: return blasterAppear();
        case 11: return blasterCharge();
        case 12: return bossHit();
        case 13: return munching();
        case 14: return boss1Blip(false);
        case 15: return eatChime();
        case 16: return softClick();
        case 17: return toggle(true);
        case 18: return toggle(false);
        case 19: return heartHit();
        case 20: return heal();
        case 21: return shopBuy();
        case 22: return coin();
        case 23: return thirdBlip(false);
        case 24: return thirdBlip(true);
        case 25: return otherBlip(true);
        case 26: return otherBlip(false);
        case 27: return boss2Blip(true);
        case 28: return boss2Blip(false);
        case 29: return darkSting();
        case 30: return fourthBlip();
        case 31: return fifthBlip();
        case 32: return flickerTick();
        case 33: return drop();
        case 34: return warningBeep();
        case 35: return wingFlap();
        default: return {};
    }
}

}  // namespace

Recipe soundRecipe(int index) {
    Recipe r = designed(index);
    // An empty recipe is handed on untouched, so an unknown index still reads as one without
    // layers.
    if (!r.layers.empty()) r.peak = kEffectPeak;
    return r;
}

std::string soundClipName(int index) {
    char buf[16];
    // Pads to two digits, so 7 gives sfx07 and 35 gives sfx35; a larger number is written in full.
    // The longest int takes 11 characters, which with the prefix and the closing zero makes 15 of
    // the 16.
    std::snprintf(buf, sizeof buf, "sfx%02d", index);
    return buf;
}

const std::vector<SpeakerBlips>& speakerBlips() {
    // After the name come the plain blip and the one that ends a line, as with 14 and 7 for the
    // first boss. A voice without an ending of its own repeats its number. The list is built on
    // the first call and the reference stays good after that.
    static const std::vector<SpeakerBlips> list = {
        {"narration", 2, 2},   {"first boss", 14, 7},  {"third speaker", 23, 24},
        {"other voice", 26, 25}, {"second boss", 28, 27}, {"fourth speaker", 30, 30},
        {"fifth speaker", 31, 31},
    };
    return list;
}

const std::vector<std::string>& musicNames() {
    // Each name needs its branch in musicScore; one without it would get an empty score.
    static const std::vector<std::string> names = {"battle", "menu", "arena", "boss2", "ending"};
    return names;
}

std::string musicClipName(const std::string& name) { return "music_" + name; }

namespace {

// Short names keep the step tables below in even columns, one row to a bar.
constexpr int H = kHold;
constexpr int R = kRest;

// The steps are taken by value and moved into the part, so the tables are not copied a second
// time. The duty is left at an even 0.5 unless a tune asks for a thinner square.
LoopPart part(Wave w, double volume, eng::synth::Envelope env, std::vector<int> steps,
              double duty = 0.5) {
    LoopPart p;
    p.voice.wave = w;
    p.voice.volume = volume;
    p.voice.env = env;
    p.voice.duty = duty;
    p.steps = std::move(steps);
    return p;
}

// Eight steps per bar: the pitch `root` on the beats, its octave on the off-beats.
std::vector<int> pulsingBass(std::initializer_list<int> roots) {
    // A root of 45 gives 45, 57, 45, 57 and so on for eight steps. Four roots make 32, the same as
    // the four rows of the melodies above it; the two counts must agree for the parts to stay
    // together round the loop.
    std::vector<int> out;
    for (int r : roots)
        for (int i = 0; i < 8; ++i) out.push_back(i % 2 ? r + 12 : r);
    return out;
}

LoopScore battle() {
    // A minor, Am - F - G - E, driving eighths.
    LoopScore s;
    // At two steps to a beat a step lasts 60 / 160 / 2 = 0.1875 seconds, so the 32 steps come
    // round every 6 seconds.
    s.bpm = 160;
    s.parts.push_back(part(Wave::Square, 0.16, {0.004, 0.05, 0.6, 0.03},
                           {81, R, 84, 88, 86, 84, 83, 84,  //
                            81, H, 89, H, 88, 86, 84, 86,  //
                            83, H, 86, 91, 89, 88, 86, 83,  //
                            80, H, 83, 88, 86, 83, 80, H},
                           0.25));
    s.parts.push_back(part(Wave::Triangle, 0.4, {0.003, 0.0, 1, 0.02},
                           pulsingBass({45, 41, 43, 40})));
    s.drums = "khshkksh";
    s.drumVolume = 0.28;
    return s;
}

LoopScore menu() {
    // C major, C - Am - F - G, long soft notes.
    LoopScore s;
    s.bpm = 90;
    s.parts.push_back(part(Wave::Triangle, 0.35, {0.02, 0.2, 0.6, 0.08},
                           {72, H, 76, H, 79, H, 76, H,  //
                            72, H, H, H, 69, H, 71, 72,  //
                            69, H, 72, H, 77, H, 76, 74,  //
                            74, H, H, H, 71, H, R, R}));
    // Each bar holds the root for half its length and then the fifth above it, as 48 and 55 in the
    // first; the melody over it moves in shorter notes.
    s.parts.push_back(part(Wave::Sine, 0.4, {0.03, 0.3, 0.7, 0.1},
                           {48, H, H, H, 55, H, H, H,  //
                            45, H, H, H, 52, H, H, H,  //
                            41, H, H, H, 48, H, H, H,  //
                            43, H, H, H, 50, H, H, H}));
    s.drums = "h...h...";
    s.drumVolume = 0.08;
    return s;
}

LoopScore arena() {
    // E minor at a run, Em - C - D - B, arpeggios over a pulsing bass.
    LoopScore s;
    s.bpm = 180;
    s.parts.push_back(part(Wave::Square, 0.14, {0.003, 0.04, 0.5, 0.02},
                           {76, 79, 83, 88, 86, 83, 79, 83,  //
                            76, 79, 84, 88, 86, 84, 79, 84,  //
                            78, 81, 86, 90, 88, 86, 81, 86,  //
                            78, 83, 87, 90, 87, 83, 78, H}));
    // The roots follow the chords bar by bar: 40, 36, 38 and 35 are E, C, D and B. A change of
    // harmony has to be made here and in the row of arpeggios above.
    s.parts.push_back(part(Wave::Saw, 0.2, {0.003, 0.03, 0.7, 0.02}, pulsingBass({40, 36, 38, 35})));
    s.drums = "khskkhsh";
    s.drumVolume = 0.3;
    return s;
}

LoopScore boss2() {
    // D minor march, Dm - Bb - C - A, root and fifth on the beat, snare on two and four.
    LoopScore s;
    s.bpm = 112;
    s.parts.push_back(part(Wave::Square, 0.16, {0.004, 0.06, 0.6, 0.03},
                           {74, H, 74, 77, 81, H, 77, 74,  //
                            82, H, 81, 79, 77, H, 74, H,  //
                            76, H, 76, 79, 84, H, 82, 81,  //
                            81, H, 79, 77, 76, H, 73, H}));
    s.parts.push_back(part(Wave::Triangle, 0.45, {0.003, 0.05, 0.7, 0.03},
                           {38, R, 45, R, 38, R, 45, R,  //
                            34, R, 41, R, 34, R, 41, R,  //
                            36, R, 43, R, 36, R, 43, R,  //
                            33, R, 40, R, 33, R, 40, R}));
    // One character to a step: the s at the third and seventh places falls on beats two and four,
    // and the one at the eighth leads into the next bar.
    s.drums = "k.s.k.ss";
    s.drumVolume = 0.3;
    return s;
}

LoopScore ending() {
    // F major, slow, F - Dm - Bb - C.
    LoopScore s;
    s.bpm = 70;
    s.parts.push_back(part(Wave::Triangle, 0.35, {0.03, 0.3, 0.6, 0.15},
                           {72, H, H, 69, 65, H, 67, 69,  //
                            69, H, H, H, 65, H, 62, H,  //
                            70, H, 69, 67, 65, H, 67, H,  //
                            67, H, H, H, H, H, R, R}));
    // part() takes no vibrato, so it is set on the finished melody. This has to come before the
    // bass is pushed, or back() would be the bass.
    s.parts.back().voice.vibratoHz = 5;
    s.parts.back().voice.vibratoSemitones = 0.12;
    // One held root to a bar. Both parts rest on the last two steps, which leaves a breath before
    // the loop starts over; this tune sets no drums.
    s.parts.push_back(part(Wave::Sine, 0.4, {0.1, 0.5, 0.6, 0.3},
                           {41, H, H, H, H, H, H, H,  //
                            38, H, H, H, H, H, H, H,  //
                            46, H, H, H, H, H, H, H,  //
                            48, H, H, H, H, H, R, R}));
    return s;
}

}  // namespace

// An unknown name leaves by the last branch before the levels are set, so the caller gets a score
// without parts.
LoopScore musicScore(const std::string& name) {
    LoopScore s;
    if (name == "battle") s = battle();
    else if (name == "menu") s = menu();
    else if (name == "arena") s = arena();
    else if (name == "boss2") s = boss2();
    else if (name == "ending") s = ending();
    else return s;
    // All tunes share these two levels; the volumes inside a score set the balance between its
    // parts and drums.
    s.rms = kMusicRms;
    s.peak = kMusicPeak;
    return s;
}

}  // namespace game

/*
 * Renders sounds and looping tunes from descriptions into 16-bit samples. Note lists and step
 * patterns are first turned into tones with absolute start times; the tones are then added
 * together in one float buffer, which is levelled, clamped and finally rounded to integers. No
 * state is kept between calls and each tone brings its own noise seed, so the same recipe gives
 * the same samples. Loop lengths come from the step grid rather than from the last tone, so
 * trailing rests are kept.
 */
#include "engine/synth.h"

#include <algorithm>
#include <cmath>

namespace eng::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Noise {
    uint32_t s;
    // A xorshift generator stays at zero for good once its state is zero, so a zero seed is
    // replaced.
    explicit Noise(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(int32_t(s)) * (1.0f / 2147483648.0f);
    }
};

// Rises from 0 to 1 over the attack, falls to sustain over the decay, then holds. The release
// multiplies that level instead of replacing it, so a tone too short to finish its decay still
// fades without a jump. With sustain 0.6 and release 0.08 in a 0.14 s tone, t = 0.10 leaves 0.04 s
// and gives 0.6 * 0.5 = 0.3.
double envelopeAt(const Envelope& e, double t, double len) {
    double level;
    if (e.attack > 0 && t < e.attack) {
        level = t / e.attack;
    } else {
        double td = t - std::max(e.attack, 0.0);
        if (e.decay > 0 && td < e.decay) level = 1 + (e.sustain - 1) * (td / e.decay);
        else level = e.sustain;
    }
    double left = len - t;
    if (e.release > 0 && left < e.release) level *= std::max(left, 0.0) / e.release;
    return level;
}

void renderTone(const Tone& tone, std::vector<float>& out, int rate) {
    const long long first = std::llround(tone.start * rate);
    const long long count = std::llround(tone.length * rate);
    if (count <= 0 || tone.freq <= 0) return;
    const double dt = 1.0 / rate;
    const double endFreq = tone.freqEnd > 0 ? tone.freqEnd : tone.freq;
    // Both reach endFreq after `count` samples: `ratio` multiplies, an even glide in pitch, and
    // `step` adds, an even glide in Hz. Going from 400 to 100 Hz, the halfway point is 200 Hz with
    // the first and 250 Hz with the second.
    const double ratio = std::pow(endFreq / tone.freq, 1.0 / double(count));
    const double step = (endFreq - tone.freq) / double(count);
    const bool vibrato = tone.vibratoHz > 0 && tone.vibratoSemitones != 0;
    const double cutStart = tone.lowpass;
    const double cutEnd = tone.lowpassEnd > 0 ? tone.lowpassEnd : tone.lowpass;
    Noise noise(tone.seed);

    double freq = tone.freq, phase = 0, held = noise.next();
    double lp = 0, lpA = 1;
    for (long long i = 0; i < count; ++i) {
        long long at = first + i;
        if (at < 0) continue;
        // Start and length are rounded separately, so together they can pass the end of the buffer
        // by a sample: 0.5 and 0.5 samples give first 1 and count 1 in a buffer of 1.
        if (size_t(at) >= out.size()) break;
        double t = double(i) * dt;
        // Vibrato bends only this copy, so the glide in `freq` goes on undisturbed underneath.
        double f = freq;
        if (vibrato)
            f *= std::exp2(tone.vibratoSemitones / 12.0 * std::sin(kTwoPi * tone.vibratoHz * t));
        double inc = f * dt;
        double v = 0;
        switch (tone.wave) {
            // Centred on zero whatever the duty: a narrow pulse's offset would only
            // thump under the envelope and eat headroom.
            case Wave::Square: v = (phase < tone.duty ? 1.0 : -1.0) - (2.0 * tone.duty - 1.0); break;
            case Wave::Triangle: v = 4.0 * std::abs(phase - 0.5) - 1.0; break;
            case Wave::Saw: v = 2.0 * phase - 1.0; break;
            case Wave::Sine: v = std::sin(kTwoPi * phase); break;
            case Wave::Noise: v = held; break;
        }
        phase += inc;
        // Phase is kept in [0, 1), the range the wave formulas expect. For noise each wrap draws a
        // new held value, so freq sets how often the noise changes, not a pitch.
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (tone.wave == Wave::Noise) held = noise.next();
        }
        if (cutStart > 0) {
            // The coefficient only needs refreshing now and then as the cut-off sweeps.
            if ((i & 15) == 0) {
                double fc = cutStart + (cutEnd - cutStart) * (double(i) / double(count));
                // One-pole low-pass coefficient, between 0 and 1. At 44100 samples a second a 6000
                // Hz cut-off gives about 0.57, so each sample moves `lp` 57% of the way to the
                // input.
                lpA = 1.0 - std::exp(-kTwoPi * fc * dt);
            }
            lp += lpA * (v - lp);
            v = lp;
        }
        out[size_t(at)] += float(v * tone.volume * envelopeAt(tone.env, t, tone.length));
        if (tone.slideInPitch) freq *= ratio;
        else freq += step;
    }
}

// Tones for the drum letters: 'k' is a sine falling from 160 to 42 Hz, the others are noise that
// differs in brightness, length and level. An unknown letter would sound like 'h', so loopRecipe
// filters them first.
Tone drumTone(char kind, double start, double volume, uint32_t seed) {
    Tone t;
    t.start = start;
    t.seed = seed;
    switch (kind) {
        case 'k':
            t.wave = Wave::Sine;
            t.freq = 160;
            t.freqEnd = 42;
            t.length = 0.14;
            t.volume = volume * 1.6;
            t.env = {0.001, 0.05, 0.6, 0.08};
            break;
        case 's':
            t.wave = Wave::Noise;
            t.freq = 14000;
            t.length = 0.12;
            t.volume = volume;
            t.lowpass = 6000;
            t.lowpassEnd = 2500;
            t.env = {0.001, 0.04, 0.4, 0.07};
            break;
        case 'o':
            t.wave = Wave::Noise;
            t.freq = kRate;
            t.length = 0.12;
            t.volume = volume * 0.45;
            t.env = {0.001, 0.02, 0.5, 0.08};
            break;
        default:  // 'h'
            t.wave = Wave::Noise;
            t.freq = kRate;
            t.length = 0.035;
            t.volume = volume * 0.5;
            t.env = {0.001, 0.0, 1.0, 0.03};
            break;
    }
    return t;
}

}  // namespace

// Note 69 is 440 Hz and 12 steps double the frequency, so 81 gives 880 Hz. Fractions fall between
// semitones.
double noteHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

std::vector<Tone> sequence(const Tone& voice, const std::vector<Note>& notes, double start) {
    std::vector<Tone> out;
    double at = start;
    for (const Note& n : notes) {
        if (n.freq > 0) {
            Tone t = voice;
            // The voice's glide is kept as an interval, not as a fixed end: a voice going from 440
            // to 220 Hz makes an 880 Hz note end at 440. A note without a positive frequency is a
            // rest and only moves the time on.
            double slide = voice.freqEnd > 0 ? voice.freqEnd / voice.freq : 1.0;
            t.freq = n.freq;
            t.freqEnd = voice.freqEnd > 0 ? n.freq * slide : 0;
            t.length = n.length;
            t.start = at;
            out.push_back(t);
        }
        at += n.length;
    }
    return out;
}

double recipeLength(const Recipe& r) {
    double len = 0;
    for (const Tone& t : r.layers) len = std::max(len, t.start + t.length);
    return len;
}

size_t clipFrames(const Recipe& r, int rate) { return size_t(std::llround(recipeLength(r) * rate)); }

// Subtracting a plain mean would put a step at both ends of the clip, heard as a click. The
// correction is therefore faded in and out over 5 ms, or a quarter of a short clip. Dividing by
// the sum of the weights makes up for the fades, so the samples still add up to zero apart from
// rounding.
void removeDc(std::vector<float>& s, int rate) {
    const size_t n = s.size();
    if (n < 3) return;
    const size_t ramp = std::max<size_t>(1, std::min(n / 4, size_t(rate / 200)));
    auto weight = [&](size_t i) {
        size_t edge = std::min(i, n - 1 - i);
        if (edge >= ramp) return 1.0;
        return 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * double(edge) / double(ramp));
    };
    double sum = 0, wsum = 0;
    for (size_t i = 0; i < n; ++i) {
        sum += s[i];
        wsum += weight(i);
    }
    if (wsum <= 0) return;
    const double mean = sum / wsum;
    for (size_t i = 0; i < n; ++i) s[i] = float(double(s[i]) - mean * weight(i));
}

double rmsOf(const std::vector<float>& s) {
    if (s.empty()) return 0;
    double sq = 0;
    for (float v : s) sq += double(v) * double(v);
    return std::sqrt(sq / double(s.size()));
}

double peakOf(const std::vector<float>& s) {
    double p = 0;
    for (float v : s) p = std::max(p, double(std::abs(v)));
    return p;
}

namespace {

void scale(std::vector<float>& s, double g) {
    for (float& v : s) v = float(double(v) * g);
}

}  // namespace

void renderMix(const Recipe& r, std::vector<float>& out, int rate) {
    out.assign(clipFrames(r, rate), 0.0f);
    for (const Tone& t : r.layers) renderTone(t, out, rate);
    // The order matters: centring changes the level, so it comes before the measurements, and the
    // peak limit comes after the rms scaling, which may push peaks up. A positive rms target
    // overrides the gain.
    scale(out, r.gain);
    if (r.centre) removeDc(out, rate);
    if (r.rms > 0) {
        double now = rmsOf(out);
        if (now > 0) scale(out, r.rms / now);
    }
    if (r.peak > 0) {
        double now = peakOf(out);
        // With an rms target the peak only limits, so a quieter mix is left alone. Without one it
        // is a target in both directions: a measured 0.4 with peak 0.8 is doubled.
        if (now > 0 && (now > r.peak || r.rms <= 0)) scale(out, r.peak / now);
    }
    for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
}

Clip makeClip(const std::string& name, const Recipe& r, int rate) {
    std::vector<float> mix;
    renderMix(r, mix, rate);
    Clip c;
    c.name = name;
    c.rate = rate;
    c.samples.resize(mix.size());
    // The clamp in renderMix keeps this within plus or minus 32767, which fits int16_t.
    for (size_t i = 0; i < mix.size(); ++i) c.samples[i] = int16_t(std::lrint(mix[i] * 32767.0f));
    return c;
}

double loopStepSeconds(const LoopScore& score) {
    // At 120 bpm with 4 steps a beat, a step lasts 60 / 480 = 0.125 s.
    return 60.0 / (score.bpm * std::max(score.stepsPerBeat, 1));
}

Recipe loopRecipe(const LoopScore& score, double* lengthOut) {
    const double stepSec = loopStepSeconds(score);
    // The longest pattern sets the length of a pass; shorter ones start over through the modulo
    // below and are cut where the loop ends.
    size_t patternSteps = score.drums.size();
    for (const LoopPart& p : score.parts) patternSteps = std::max(patternSteps, p.steps.size());
    Recipe r;
    r.gain = score.gain;
    r.rms = score.rms;
    r.peak = score.peak;
    if (patternSteps == 0) {
        if (lengthOut) *lengthOut = 0;
        return r;
    }
    const double patternSec = double(patternSteps) * stepSec;
    // Whole passes only: a 2 s pattern with minLength 5 repeats 3 times, for 6 s. The small
    // subtraction stops a rounding error from adding a pass when the length divides evenly.
    const size_t repeats = size_t(std::max(1.0, std::ceil(score.minLength / patternSec - 1e-9)));
    const size_t total = patternSteps * repeats;
    const double loopSec = double(total) * stepSec;

    for (const LoopPart& part : score.parts) {
        if (part.steps.empty()) continue;
        const size_t n = part.steps.size();
        for (size_t s = 0; s < total; ++s) {
            int note = part.steps[s % n];
            if (note < 0) continue;
            // Each kHold after a note lengthens it by a step, also across the start of a new pass,
            // but not past the end of the loop.
            size_t len = 1;
            while (s + len < total && part.steps[(s + len) % n] == kHold) ++len;
            Tone t = part.voice;
            double slide = t.freqEnd > 0 ? t.freqEnd / t.freq : 1.0;
            t.freq = noteHz(note);
            t.freqEnd = part.voice.freqEnd > 0 ? t.freq * slide : 0;
            t.start = double(s) * stepSec;
            t.length = std::min(double(len) * stepSec, loopSec - t.start);
            r.layers.push_back(t);
        }
    }
    if (!score.drums.empty()) {
        const size_t n = score.drums.size();
        for (size_t s = 0; s < total; ++s) {
            char c = score.drums[s % n];
            if (c != 'k' && c != 's' && c != 'h' && c != 'o') continue;
            // The seed depends on the step, so repeated noise hits differ from each other yet come
            // out the same whenever the loop is rebuilt.
            Tone t = drumTone(c, double(s) * stepSec, score.drumVolume, uint32_t(s * 2654435761u + 17));
            // A hit near the end is shortened to stop at the loop point. The envelope works from
            // this length, so the release still fades it out in time.
            t.length = std::min(t.length, loopSec - t.start);
            r.layers.push_back(t);
        }
    }
    if (lengthOut) *lengthOut = loopSec;
    return r;
}

Clip buildLoop(const std::string& name, const LoopScore& score, int rate) {
    double loopSec = 0;
    Recipe r = loopRecipe(score, &loopSec);
    Clip c = makeClip(name, r, rate);
    // The mix ends with its last tone; silence fills the remaining steps so the loop keeps time.
    // The levels were set before this padding, so it does not count in the rms.
    c.samples.resize(size_t(std::llround(loopSec * rate)), 0);
    return c;
}

// Uses the same length and rounding as buildLoop, so the count matches its clip without rendering
// samples.
size_t loopFrames(const LoopScore& score, int rate) {
    double loopSec = 0;
    loopRecipe(score, &loopSec);
    return size_t(std::llround(loopSec * rate));
}

}  // namespace eng::synth

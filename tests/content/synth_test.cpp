#include "engine/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using eng::synth::Tone;
using eng::synth::Wave;

// Counts sign changes between neighbours in [from, to), with zero taken as positive, so silence
// adds none. A plain wave changes sign twice a period, which makes the count a measure of
// frequency: 441 Hz over 0.1 s gives about 88.
int zeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

std::vector<float> render(std::initializer_list<Tone> layers, double gain = 1, bool centre = true) {
    eng::synth::Recipe r;
    r.layers = layers;
    r.gain = gain;
    r.centre = centre;
    std::vector<float> out;
    eng::synth::renderMix(r, out);
    return out;
}

// Fields not set here, such as env, duty and start, keep the defaults of Tone. Tests that need a
// flat level from the first sample set env themselves.
Tone tone(Wave w, double freq, double length) {
    Tone t;
    t.wave = w;
    t.freq = freq;
    t.length = length;
    t.volume = 0.5;
    return t;
}

TEST(Synth, EveryWaveRunsAtItsFrequency) {
    for (Wave w : {Wave::Square, Wave::Triangle, Wave::Saw, Wave::Sine}) {
        std::vector<float> s = render({tone(w, 441, 0.2)});
        // 0.2 s is 8820 samples. The window below leaves out the first and last 0.05 s, where the
        // envelope may be moving.
        ASSERT_EQ(s.size(), 8820u);
        // 441 Hz over the steady middle 0.1 s: 44.1 periods, two crossings each.
        int n = zeroCrossings(s, 2205, 6615);
        EXPECT_NEAR(n, 88, 2) << int(w);
    }
}

TEST(Synth, SquareDutyChangesTheShareOfHighSamples) {
    for (double duty : {0.125, 0.25, 0.5}) {
        Tone t = tone(Wave::Square, 441, 0.2);
        t.duty = duty;
        // No fades and full sustain: a faded sample that lands on exactly zero would not count as
        // high and would skew the share.
        t.env = {0, 0, 1, 0};
        std::vector<float> s = render({t});
        size_t high = 0;
        for (float v : s) high += v > 0;
        EXPECT_NEAR(double(high) / double(s.size()), duty, 0.02);
    }
}

TEST(Synth, EnvelopeRisesToTheVolumeAndEndsSilent) {
    Tone t = tone(Wave::Square, 300, 0.2);
    // Attack 0.02 s, decay 0.05 s down to a sustain of 0.5, release 0.05 s. With volume 0.5 the
    // peak is 0.5 and the steady part 0.5 * 0.5 = 0.25.
    t.env = {0.02, 0.05, 0.5, 0.05};
    std::vector<float> s = render({t});
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    EXPECT_NEAR(peak(s), 0.5f, 0.02f);
    // Sustain half way: the steady part sits at volume * sustain.
    float mid = 0;
    // These samples run from 0.10 s to 0.12 s, after the decay ends at 0.07 s and before the
    // release starts at 0.15 s.
    for (size_t i = 4410; i < 5292; ++i) mid = std::max(mid, std::abs(s[i]));
    EXPECT_NEAR(mid, 0.25f, 0.02f);
}

TEST(Synth, PitchSlideMovesTheFrequency) {
    for (bool inPitch : {true, false}) {
        Tone t = tone(Wave::Triangle, 1600, 0.5);
        t.freqEnd = 200;
        t.slideInPitch = inPitch;
        std::vector<float> s = render({t});
        // Both windows are 3969 samples wide, so the counts compare directly. The pitch falls 8 to
        // 1 over the tone, which leaves room for a 3 to 1 check with either kind of slide.
        int early = zeroCrossings(s, 441, 4410), late = zeroCrossings(s, s.size() - 4851, s.size() - 882);
        EXPECT_GT(early, 3 * late) << inPitch;
    }
}

TEST(Synth, VibratoWobblesAroundThePitch) {
    Tone steady = tone(Wave::Sine, 600, 1.0);
    Tone wobble = steady;
    wobble.vibratoHz = 5;
    wobble.vibratoSemitones = 2;
    std::vector<float> a = render({steady}), b = render({wobble});
    // Same average pitch, but a stretch of rising vibrato runs faster than the plain tone.
    EXPECT_NEAR(zeroCrossings(a, 0, a.size()), zeroCrossings(b, 0, b.size()), 12);
    // 4410 samples are 0.1 s, half a cycle of the 5 Hz vibrato, so the upward swing is not yet
    // cancelled by the downward one. Over the full second above, five whole cycles nearly even
    // out.
    EXPECT_GT(zeroCrossings(b, 0, 4410), zeroCrossings(a, 0, 4410) + 4);
}

TEST(Synth, NoiseFollowsItsSeed) {
    // For noise, freq is how often a new random value is drawn: 44100 gives one for each sample,
    // while 200 holds each for about 220 samples.
    Tone n = tone(Wave::Noise, 44100, 0.05);
    Tone again = n, other = n;
    other.seed = 99;
    EXPECT_EQ(render({n}), render({again}));
    EXPECT_NE(render({n}), render({other}));
    // A low hold rate keeps each value for many samples: a rumble, not a hiss.
    Tone low = n;
    low.freq = 200;
    // 0.05 s at 200 Hz holds about 10 values and so about 10 sign changes at most; fresh noise
    // changes sign at roughly half of the 2205 samples.
    EXPECT_LT(zeroCrossings(render({low}), 0, 2205), zeroCrossings(render({n}), 0, 2205) / 10);
}

TEST(Synth, LowpassTakesTheEdgeOff) {
    Tone raw = tone(Wave::Square, 2000, 0.1);
    Tone soft = raw;
    soft.lowpass = 500;
    // The cutoff lies two octaves below the fundamental, so even the strongest partial is
    // weakened. Measuring against the raw peak keeps the check free of the default envelope's
    // exact level.
    EXPECT_LT(peak(render({soft})), 0.6f * peak(render({raw})));
}

TEST(Synth, LayersMixAtTheirStartAndClampAtFullScale) {
    Tone a = tone(Wave::Square, 200, 0.1), b = a;
    b.start = 0.2;
    std::vector<float> s = render({a, b}, 1, false);
    EXPECT_EQ(s.size(), size_t(std::lround(0.3 * 44100)));
    float gap = 0;
    for (size_t i = 4410 + 10; i < 8820 - 10; ++i) gap = std::max(gap, std::abs(s[i]));
    EXPECT_EQ(gap, 0.0f);
    EXPECT_GT(peak(std::vector<float>(s.begin() + 8820, s.end())), 0.4f);

    Tone loud = tone(Wave::Square, 200, 0.1);
    loud.volume = 0.9;
    std::vector<float> sum = render({loud, loud}, 2);
    EXPECT_FLOAT_EQ(peak(sum), 1.0f);
}

TEST(Synth, CentringRemovesTheOffsetAndKeepsTheEdges) {
    // A narrow pulse and a lone offset: both centred, first and last samples unmoved.
    Tone pulse = tone(Wave::Square, 300, 0.2);
    pulse.duty = 0.125;
    std::vector<float> raw = render({pulse}, 1, false), centred = render({pulse});
    double sumRaw = 0, sum = 0;
    for (float v : raw) sumRaw += v;
    for (float v : centred) sum += v;
    EXPECT_LT(std::abs(sum / double(centred.size())), 1e-4);
    EXPECT_FLOAT_EQ(centred.front(), raw.front());
    // The oscillator itself is centred, so only the envelope's share is left to take out.
    EXPECT_LT(std::abs(sumRaw / double(raw.size())), 0.01);

    for (size_t n : {size_t(2), size_t(3), size_t(40), size_t(4410)}) {
        std::vector<float> s(n, 0.25f);
        s.front() = 0;
        s.back() = 0;
        eng::synth::removeDc(s);
        double mean = 0;
        for (float v : s) mean += v;
        mean /= double(n);
        EXPECT_EQ(s.front(), 0.0f) << n;
        EXPECT_EQ(s.back(), 0.0f) << n;
        if (n >= 3) {
            EXPECT_LT(std::abs(mean), 1e-6) << n;
        }
    }
}

TEST(Synth, LevelsScaleTheMixToTheirTarget) {
    struct Case {
        double rms, peak;
        double wantRms, wantPeak;  // 0: not checked
    };
    // A sine at volume 0.5: RMS 0.354, peak 0.5.
    const Case cases[] = {
        {0.1, 0, 0.1, 0},       // to an RMS
        {0, 0.25, 0, 0.25},     // to a peak, down
        {0, 0.9, 0, 0.9},       // and up
        {0.3, 0.35, 0, 0.35},   // the RMS would pass the ceiling: the ceiling wins
        {0.1, 0.8, 0.1, 0},     // a ceiling far above leaves the RMS
    };
    for (const Case& c : cases) {
        eng::synth::Recipe r;
        Tone t = tone(Wave::Sine, 441, 0.2);
        t.env = {0, 0, 1, 0};
        r.layers = {t};
        r.rms = c.rms;
        r.peak = c.peak;
        std::vector<float> s;
        eng::synth::renderMix(r, s);
        if (c.wantRms > 0) {
            EXPECT_NEAR(eng::synth::rmsOf(s), c.wantRms, 1e-4) << c.rms << " " << c.peak;
        }
        if (c.wantPeak > 0) {
            EXPECT_NEAR(eng::synth::peakOf(s), c.wantPeak, 1e-4) << c.rms << " " << c.peak;
        }
    }
}

TEST(Synth, SequencePlacesNotesOneAfterAnother) {
    // The frequency and length of 1 are replaced for each note. What carries over is the ratio of
    // freqEnd to freq, so 440 Hz slides to 220.
    Tone voice = tone(Wave::Square, 1, 1);
    voice.freqEnd = 0.5;  // each note slides down an octave
    std::vector<Tone> seq = eng::synth::sequence(
        voice, {{eng::synth::noteHz(69), 0.1}, {0, 0.05}, {eng::synth::noteHz(81), 0.2}}, 0.3);
    // The 0 Hz entry is a rest: it yields no tone but still takes its time, so the second note
    // starts at 0.3 + 0.1 + 0.05 = 0.45.
    ASSERT_EQ(seq.size(), 2u);
    EXPECT_DOUBLE_EQ(seq[0].start, 0.3);
    EXPECT_DOUBLE_EQ(seq[0].freq, 440);
    EXPECT_DOUBLE_EQ(seq[0].freqEnd, 220);
    EXPECT_DOUBLE_EQ(seq[1].start, 0.45);
    EXPECT_DOUBLE_EQ(seq[1].length, 0.2);
    EXPECT_NEAR(seq[1].freq, 880, 1e-9);
}

TEST(Synth, MakeClipConvertsToSixteenBit) {
    eng::synth::Recipe r;
    r.layers = {tone(Wave::Square, 100, 0.05)};
    r.layers[0].volume = 1;
    r.layers[0].env = {0, 0, 1, 0};
    eng::Clip c = eng::synth::makeClip("test", r);
    EXPECT_EQ(c.name, "test");
    EXPECT_EQ(c.rate, 44100);
    ASSERT_EQ(c.samples.size(), 2205u);
    EXPECT_EQ(c.samples[0], 32767);
    // A 100 Hz period is 441 samples, so sample 300 is in the low half. Full scale is 32767 in
    // both directions.
    EXPECT_EQ(c.samples[300], -32767);
}

// The parts have 4, 2 and 8 steps, so the shorter ones must repeat to fill the pattern. In the
// drum row each character is one step and a dot is silence.
eng::synth::LoopScore smallScore() {
    eng::synth::LoopScore s;
    s.bpm = 120;
    s.stepsPerBeat = 2;  // 0.25 s a step
    eng::synth::LoopPart lead;
    lead.voice = tone(Wave::Square, 1, 1);
    lead.steps = {72, eng::synth::kHold, eng::synth::kRest, 76};
    eng::synth::LoopPart bass;
    bass.voice = tone(Wave::Triangle, 1, 1);
    bass.steps = {48, 55};
    s.parts = {lead, bass};
    s.drums = "k.s.h.o.";
    s.minLength = 8;
    return s;
}

TEST(SynthLoop, RepeatsThePatternToTheMinimumLength) {
    eng::synth::LoopScore s = smallScore();
    double len = 0;
    eng::synth::Recipe r = eng::synth::loopRecipe(s, &len);
    EXPECT_DOUBLE_EQ(eng::synth::loopStepSeconds(s), 0.25);
    // The pattern is 8 steps (the drums): 2 s, repeated 4 times.
    EXPECT_DOUBLE_EQ(len, 8.0);
    size_t lead = 0, bass = 0, drums = 0;
    // Layers carry no part name, so they are told apart by their sound. Notes 48 and 55 are about
    // 131 and 196 Hz, just under the 200 Hz limit that keeps bass notes apart from drum tones.
    for (const Tone& t : r.layers) {
        if (t.wave == Wave::Square) {
            ++lead;
            // A held note is one long tone, not two.
            if (std::abs(t.freq - eng::synth::noteHz(72)) < 1e-6) {
                EXPECT_DOUBLE_EQ(t.length, 0.5);
            }
        } else if (t.wave == Wave::Triangle && t.length > 0.2 && t.freq < 200) {
            ++bass;
        } else {
            ++drums;
        }
    }
    EXPECT_EQ(lead, 16u);  // two notes per 4 steps
    EXPECT_EQ(bass, 32u);  // every step
    EXPECT_EQ(drums, 16u);
}

TEST(SynthLoop, LoopIsExactAndMeetsItself) {
    eng::synth::LoopScore s = smallScore();
    // Three steps do not divide the 8-step drum row, yet the loop must stay at 8 s. A pattern
    // stretched to the common 24 steps would last 6 s, and whole repeats would then give 12.
    s.parts[0].steps = {72, eng::synth::kHold, eng::synth::kHold};  // runs across the end
    eng::Clip c = eng::synth::buildLoop("loop", s);
    EXPECT_EQ(c.samples.size(), 8u * 44100u);
    // Every note fades in from and out to silence, so the wrap from the last sample to
    // the first is no jump.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_LT(std::abs(c.samples[i]), 1500) << i;
        EXPECT_LT(std::abs(c.samples[c.samples.size() - 1 - i]), 1500) << i;
    }
}

TEST(SynthLoop, EmptyScoreGivesAnEmptyClip) {
    eng::Clip c = eng::synth::buildLoop("none", eng::synth::LoopScore{});
    EXPECT_TRUE(c.samples.empty());
}

}  // namespace

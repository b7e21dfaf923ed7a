// Every clip and music loop the game makes, rendered and measured as a player's
// speakers would get them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/synth.h"
#include "game/sound_recipes.h"

namespace {

// Levels are fractions of full scale, not decibels. first and last hold magnitudes, so the sign of
// an edge sample is lost, while dc keeps its sign.
struct Measure {
    std::string name;
    double dc = 0, rms = 0, peak = 0, first = 0, last = 0, seconds = 0;
};

Measure measure(const eng::Clip& c) {
    Measure m;
    m.name = c.name;
    // An empty clip keeps the zero defaults, which avoids dividing by zero and calling front() on
    // an empty vector. Its zero seconds then fail the length check in the first test.
    if (c.samples.empty()) return m;
    double sum = 0, sq = 0;
    for (int16_t s : c.samples) {
        // 32767 becomes about 0.99997, and only -32768 reaches a magnitude of 1.
        double v = s / 32768.0;
        sum += v;
        sq += v * v;
        m.peak = std::max(m.peak, std::abs(v));
    }
    const double n = double(c.samples.size());
    m.dc = sum / n;
    m.rms = std::sqrt(sq / n);
    m.first = std::abs(c.samples.front() / 32768.0);
    m.last = std::abs(c.samples.back() / 32768.0);
    m.seconds = c.length();
    return m;
}

// Converts an amplitude ratio: 0.5 gives about -6.02, 1 gives 0, and silence gives minus infinity.
double dB(double x) { return 20 * std::log10(x); }

std::vector<Measure> everyClip() {
    std::vector<Measure> out;
    for (int i = 0; i < game::kSoundCount; ++i)
        out.push_back(measure(eng::synth::makeClip(game::soundClipName(i), game::soundRecipe(i))));
    for (const std::string& name : game::musicNames())
        out.push_back(measure(eng::synth::buildLoop(game::musicClipName(name), game::musicScore(name))));
    return out;
}

TEST(SoundLevels, EveryClipIsCentredBelowFullScaleAndStartsAndEndsAtZero) {
    const bool show = std::getenv("HB_SHOW_LEVELS") != nullptr;
    for (const Measure& m : everyClip()) {
        if (show)
            std::printf("%-14s %6.3fs rms %6.1f peak %6.1f dc %+.4f edges %.4f %.4f\n", m.name.c_str(),
                        m.seconds, dB(m.rms), dB(m.peak), m.dc, m.first, m.last);
        EXPECT_GT(m.seconds, 0) << m.name;
        EXPECT_LT(std::abs(m.dc), 0.005) << m.name;
        // Strictly less, so a single sample at 32767 or beyond fails the clip.
        EXPECT_LT(m.peak, 32767 / 32768.0) << m.name;
        // 0.005 is about 164 steps of 16 bits: an edge sample of 163 passes, 164 fails.
        EXPECT_LT(m.first, 0.005) << m.name;
        EXPECT_LT(m.last, 0.005) << m.name;
    }
}

TEST(SoundLevels, EveryLoopPlaysAtOneLevel) {
    std::vector<double> levels;
    for (const std::string& name : game::musicNames())
        levels.push_back(dB(measure(eng::synth::buildLoop(name, game::musicScore(name))).rms));
    auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
    // 1.5 dB allows the loudest loop about 1.19 times the RMS of the quietest.
    EXPECT_LT(*hi - *lo, 1.5);
    // The level the player hears once the scene's volume is on, with room for
    // effects above it.
    EXPECT_NEAR(*hi + dB(game::kMusicVolume), -21.5, 1.5);
}

TEST(SoundLevels, EffectsSitAboveTheMusicAndTwoOfThemStayUnderFullScale) {
    const double music = game::kMusicRms * game::kMusicVolume;
    for (int i = 0; i < game::kSoundCount; ++i) {
        Measure m = measure(eng::synth::makeClip(game::soundClipName(i), game::soundRecipe(i)));
        EXPECT_NEAR(m.peak, game::kEffectPeak, 0.01) << m.name;
        EXPECT_LT(2 * m.peak + game::kMusicPeak * game::kMusicVolume, 1.5) << m.name;
        // An effect's RMS may fall to about 0.71 times that of the scaled music.
        EXPECT_GT(dB(m.rms), dB(music) - 3) << m.name;
    }
}

TEST(SoundLevels, ButtonClickIsHeardOverTheMenuMusic) {
    // The recipe is chosen by the index 16, not by the string, so renumbering the sounds means
    // updating it here.
    Measure click = measure(eng::synth::makeClip("click", game::soundRecipe(16)));
    Measure menu = measure(eng::synth::buildLoop("menu", game::musicScore("menu")));
    EXPECT_GE(click.seconds, 0.03);
    // Only the menu loop is scaled by the music volume. 3 dB asks for about 1.41 times its RMS.
    EXPECT_GT(dB(click.rms), dB(menu.rms * game::kMusicVolume) + 3);
}

}  // namespace

// The mixer's own output, recorded through SDL's disk driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/sdl/backend.h"
#include "tests/frontend/store_test_util.h"

namespace {

// Joins each pair of bytes low byte first, whatever the host's own order, so bytes 0x34 0x12 give
// 0x1234. An odd last byte is dropped, and a file that can't be opened gives an empty vector,
// which the caller's size check catches.
std::vector<int16_t> readRaw(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = int16_t(uint16_t(uint8_t(bytes[2 * i])) | uint16_t(uint8_t(bytes[2 * i + 1])) << 8);
    return out;
}

TEST(SdlMixerOutput, LoudVoicesAreLimitedAndStoppedOnesFadeToSilence) {
    storetest::TempDir dir;
    const std::string file = dir.file("out.raw");
    const char* was = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // Copied because SDL owns the hint's string and setting the hint again may free it.
    const std::string before = was ? was : "";
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::vector<int16_t> out;
    // The disk driver announces itself in SDL's log.
    SDL_LogOutputFunction logWas = nullptr;
    void* logData = nullptr;
    SDL_LogGetOutputFunction(&logWas, &logData);
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    // Puts SDL's logger back on every way out, including the early returns of a failed ASSERT or a
    // skip.
    struct LogBack {
        SDL_LogOutputFunction fn;
        void* data;
        ~LogBack() { SDL_LogSetOutputFunction(fn, data); }
    } logBack{logWas, logData};
    {
        // A full-scale square: three at once would sum far past full scale.
        eng::Clip c;
        c.name = "mixer_test_square";
        c.samples.resize(44100 / 2);
        // Samples 0 to 49 are -32767, 50 to 99 are 32767, and so on; three voices in step would
        // sum to 98301.
        for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = (i / 50) % 2 ? 32767 : -32767;
        eng::ClipId id = eng::assets().addClip(c);
        // Declared inside the block so that the mixer is destroyed before the recording is read.
        eng::sdl::MixerAudio audio;
        if (!audio.open()) {
            SDL_SetHint(SDL_HINT_AUDIODRIVER, before.c_str());
            GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
        }
        std::vector<int> voices;
        for (int i = 0; i < 3; ++i) voices.push_back(audio.play(id, true, 1));
        for (int v : voices) ASSERT_GT(v, 0);
        SDL_Delay(250);
        for (int v : voices) audio.stop(v);
        // Leaves time for the fade and some silence after it to be recorded.
        SDL_Delay(250);
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, before.c_str());
    unsetenv("SDL_DISKAUDIOFILE");
    out = readRaw(file);
    ASSERT_GT(out.size(), 44100u / 2) << "at least a quarter second recorded";

    int peak = 0, clipped = 0;
    for (int16_t s : out) {
        peak = std::max(peak, std::abs(int(s)));
        clipped += s >= 32767 || s <= -32767;
    }
    EXPECT_EQ(clipped, 0);
    EXPECT_GT(peak, int(0.7 * 32768)) << "limited, not silenced";
    // The recording ends in silence reached gently: no jump into it.
    ASSERT_EQ(out.back(), 0);
    // Ends one past the last sample that isn't zero: 5, 3, 0, 0 gives 2.
    size_t last = out.size();
    while (last > 0 && out[last - 1] == 0) --last;
    ASSERT_GT(last, 0u);
    EXPECT_LT(std::abs(int(out[last - 1])), int(0.02 * 32768));
    // The sample before that may reach 1310, against 655 for the last; with only one sample, index
    // 0 is read again.
    EXPECT_LT(std::abs(int(out[last - 1 > 0 ? last - 2 : 0])), int(0.04 * 32768));
}

}  // namespace

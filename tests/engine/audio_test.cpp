/*
 * Drives the engine's shared audio through a fake device that records the calls the tests look at,
 * so they can check which sounds start, stop or are let go, and with what volume and group. Each
 * of these tests sets up a guard first, which attaches the fake and at the end detaches it and
 * resets the group volumes, because the audio object outlives a test. The limiter tests need no
 * device: they run generated sine tones through it and compare peaks and gain.
 */
#include "engine/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/world.h"

namespace {

// Records what reaches the device.
struct FakeDevice : eng::AudioDevice {
    struct Play {
        eng::ClipId clip;
        bool loop;
        float volume;
        eng::AudioGroup group;
    };
    std::vector<Play> plays;
    std::vector<int> stopped, released;
    // Index 0 is effects and 1 is music. Stored volumes are clamped to 0..1, so a -1 left here
    // means the device was never told.
    float groups[2] = {-1, -1};
    int play(eng::ClipId clip, bool loop, float volume, eng::AudioGroup group) override {
        plays.push_back({clip, loop, volume, group});
        // A voice number is the count of plays so far, so the first is 1; the numbers expected in
        // stopped and released rely on this.
        return int(plays.size());
    }
    void stop(int v) override { stopped.push_back(v); }
    void release(int v) override { released.push_back(v); }
    void pause(int) override {}
    void resume(int) override {}
    bool playing(int) const override { return false; }
    void setMaster(float) override {}
    void setGroupVolume(eng::AudioGroup g, float v) override { groups[g == eng::AudioGroup::Music] = v; }
};

struct DeviceGuard {
    FakeDevice dev;
    DeviceGuard() { eng::audio().setDevice(&dev); }
    // The body runs before dev is destroyed, so the shared audio drops the pointer while it is
    // still valid. Tests declare the guard before their world, so the world ends first, with the
    // fake still attached.
    ~DeviceGuard() {
        eng::audio().setDevice(nullptr);
        for (auto g : {eng::AudioGroup::Effects, eng::AudioGroup::Music}) eng::audio().setGroupVolume(g, 1);
    }
};

TEST(AudioStart, TheSameClipStartsOncePerTick) {
    DeviceGuard g;
    eng::World w;
    auto& o = w.create("speaker");
    auto& a = o.add<eng::AudioSource>();
    auto& b = o.add<eng::AudioSource>();
    auto& c = o.add<eng::AudioSource>();
    a.clip = b.clip = 7;
    c.clip = 8;
    a.play();
    b.play();  // would double a's level
    c.play();  // another sound: plays
    ASSERT_EQ(g.dev.plays.size(), 2u);
    EXPECT_EQ(g.dev.plays[0].clip, 7);
    EXPECT_EQ(g.dev.plays[1].clip, 8);
    // Both still play in the simulation's view: only what is heard differs.
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(b.isPlaying());
    // Stopping the one that got no voice leaves the other sounding.
    b.stop();
    EXPECT_TRUE(g.dev.stopped.empty());

    w.tick();
    b.play();
    ASSERT_EQ(g.dev.plays.size(), 3u);
    EXPECT_EQ(g.dev.plays[2].clip, 7);

    // A source restarting its own sound in one tick is heard again: the first
    // start is over.
    w.tick();
    // The first call swaps voice 1 for 4 and the second swaps 4 for 5. Then b gives up voice 3
    // from the tick before and gets no new one, since clip 7 has already started in this tick.
    a.play();
    a.play();
    b.play();
    ASSERT_EQ(g.dev.plays.size(), 5u);
    EXPECT_EQ(g.dev.stopped, (std::vector<int>{1, 4, 3}));  // each restart stops its own first
    // Nothing given to the device (no sound there) holds back the next start.
    w.tick();
    eng::NullAudio none;
    eng::audio().setDevice(&none);
    c.play();
    eng::audio().setDevice(&g.dev);
    c.play();
    EXPECT_EQ(g.dev.plays.size(), 6u);
}

TEST(AudioStart, MusicClipsGoToTheMusicGroupAndVolumesReachTheDevice) {
    DeviceGuard g;
    eng::audio().setClipGroup(41, eng::AudioGroup::Music);
    EXPECT_EQ(eng::audio().start(41, true, 0.6f), 1);
    EXPECT_EQ(eng::audio().start(42, false, 1), 2);
    ASSERT_EQ(g.dev.plays.size(), 2u);
    EXPECT_EQ(g.dev.plays[0].group, eng::AudioGroup::Music);
    EXPECT_FLOAT_EQ(g.dev.plays[0].volume, 0.6f);
    EXPECT_EQ(g.dev.plays[1].group, eng::AudioGroup::Effects);

    struct Case {
        float set, stored;
    };
    // Volumes are clamped to 0..1, so 1.5 is kept as 1 and -2 as 0. The last case leaves music at
    // 0, which the check on the late device counts on.
    for (Case c : {Case{0.3f, 0.3f}, Case{1.5f, 1.0f}, Case{-2.0f, 0.0f}, Case{0.0f, 0.0f}}) {
        eng::audio().setGroupVolume(eng::AudioGroup::Music, c.set);
        EXPECT_FLOAT_EQ(eng::audio().groupVolume(eng::AudioGroup::Music), c.stored);
        EXPECT_FLOAT_EQ(g.dev.groups[1], c.stored);
    }
    // A device set later gets the volumes already chosen.
    FakeDevice late;
    eng::audio().setGroupVolume(eng::AudioGroup::Effects, 0.7f);
    eng::audio().setDevice(&late);
    EXPECT_FLOAT_EQ(late.groups[0], 0.7f);
    EXPECT_FLOAT_EQ(late.groups[1], 0.0f);
    // late is destroyed before the guard, so the audio must be pointed away from it here.
    eng::audio().setDevice(&g.dev);
}

TEST(AudioStart, AGoneSourceLetsItsVoiceGoAndAStoppedOneStopsIt) {
    DeviceGuard g;
    eng::World w;
    {
        auto& o = w.create("shot");
        auto& s = o.add<eng::AudioSource>();
        s.clip = 3;
        s.play();
        auto& o2 = w.create("loop");
        auto& l = o2.add<eng::AudioSource>();
        l.clip = 4;
        l.play();
        l.stop();
        // Voice 1 was never stopped, so the end of its object releases it; voice 2 was stopped by
        // hand and must not be released as well.
        w.destroy(o);
        w.destroy(o2);
        w.tick();
    }
    EXPECT_EQ(g.dev.stopped, std::vector<int>{2});
    EXPECT_EQ(g.dev.released, std::vector<int>{1});
}

// Makes interleaved 16-bit samples at 44100 frames a second. At 441 Hz a cycle is 100 frames, so
// frame 25 hits the full amplitude. Amplitudes above 1 are cut flat at 32767.
std::vector<int16_t> sine(double amplitude, double seconds, int channels = 2) {
    const size_t frames = size_t(seconds * 44100);
    std::vector<int16_t> s(frames * size_t(channels));
    for (size_t f = 0; f < frames; ++f) {
        double v = amplitude * std::sin(6.283185307179586 * 441.0 * double(f) / 44100.0);
        for (int c = 0; c < channels; ++c)
            s[f * size_t(channels) + size_t(c)] = int16_t(std::lrint(std::clamp(v, -1.0, 1.0) * 32767));
    }
    return s;
}

int peakOf(const std::vector<int16_t>& s, size_t from = 0) {
    int p = 0;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(int(s[i])));
    return p;
}

TEST(SoftLimiter, QuietPassesUntouchedLoudIsHeldUnderTheCeiling) {
    struct Case {
        double amplitude;
        int channels;
        bool untouched;
    };
    for (Case c : {Case{0.3, 2, true}, Case{0.69, 2, true}, Case{0.69, 1, true}, Case{0.9, 2, false},
                   Case{1.0, 2, false}, Case{1.0, 1, false}, Case{4.0, 2, false}}) {
        eng::SoftLimiter lim(44100, c.channels);
        std::vector<int16_t> in = sine(c.amplitude, 0.2, c.channels), out = in;
        // The length is in frames, not samples: 0.2 s in stereo is 17640 samples but 8820 frames.
        lim.process(out.data(), out.size() / size_t(c.channels));
        if (c.untouched) {
            EXPECT_EQ(out, in) << c.amplitude;
            continue;
        }
        EXPECT_LT(peakOf(out), int(0.97 * 32768)) << c.amplitude;
        // Bent, not cut: the loud input still comes out louder than the threshold.
        EXPECT_GT(peakOf(out), int(0.7 * 32768)) << c.amplitude;
    }
}

TEST(SoftLimiter, GainRecoversAfterALoudBurst) {
    eng::SoftLimiter lim;
    std::vector<int16_t> loud = sine(1.0, 0.1), quiet = sine(0.3, 0.5);
    lim.process(loud.data(), loud.size() / 2);
    EXPECT_LT(lim.gain(), 1.0f);
    std::vector<int16_t> after = quiet;
    lim.process(after.data(), after.size() / 2);
    EXPECT_FLOAT_EQ(lim.gain(), 1.0f);
    // The last part of the quiet tone is back at its own level.
    EXPECT_EQ(peakOf(after, after.size() / 2), peakOf(quiet, quiet.size() / 2));
}

}  // namespace

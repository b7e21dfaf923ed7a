#pragma once
// Audio sources and the device they play on. No device: silence.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/assets.h"
#include "engine/core.h"

namespace eng {

// The two volumes a player sets: what a clip belongs to decides which one it follows.
enum class AudioGroup { Effects, Music };

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Returns a voice id (> 0) or 0 when nothing plays. `volume` is the source's own;
    // the device multiplies in its group's volume and the master.
    virtual int play(ClipId clip, bool loop, float volume, AudioGroup group = AudioGroup::Effects) = 0;
    // Stops with a short fade (music longer), so nothing clicks.
    virtual void stop(int voice) = 0;
    // The voice's owner is gone: a short one-shot plays to its end, anything else
    // fades out like stop().
    virtual void release(int voice) { stop(voice); }
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual bool playing(int voice) const = 0;
    virtual void setMaster(float volume) = 0;
    virtual void setGroupVolume(AudioGroup, float) {}
};

class NullAudio : public AudioDevice {
public:
    int play(ClipId, bool, float, AudioGroup = AudioGroup::Effects) override { return 0; }
    void stop(int) override {}
    void pause(int) override {}
    void resume(int) override {}
    bool playing(int) const override { return false; }
    void setMaster(float) override {}
};

// Engine-wide audio state: the device, the master volume (the mute switch), the
// group volumes and which clips are music.
class AudioSystem {
public:
    AudioDevice& device() { return *device_; }
    void setDevice(AudioDevice* d);
    float masterVolume() const { return master_; }
    void setMasterVolume(float v) { master_ = v; device_->setMaster(v); }
    float groupVolume(AudioGroup g) const { return groups_[index(g)]; }
    void setGroupVolume(AudioGroup g, float v);
    void setClipGroup(ClipId clip, AudioGroup g);
    AudioGroup clipGroup(ClipId clip) const;

    // Starts `clip` on the device. The same clip started again in the same tick of
    // the running world, while the first is still on, would only double its level
    // (two blasters firing together): it is not started twice, and 0 comes back
    // for the second.
    int start(ClipId clip, bool loop, float volume);
    // Stops a voice start() gave (a restart in the same tick is then a new sound).
    void stop(int voice);

private:
    static size_t index(AudioGroup g) { return g == AudioGroup::Music ? 1 : 0; }

    NullAudio null_;
    AudioDevice* device_ = &null_;
    float master_ = 1;
    float groups_[2] = {1, 1};
    std::unordered_map<ClipId, AudioGroup> clipGroups_;
    const World* startedIn_ = nullptr;
    uint64_t startedTick_ = 0;
    struct Started {
        ClipId clip;
        int voice;
    };
    std::vector<Started> started_;  // started in that tick and still on
};

AudioSystem& audio();

// A soft limiter for interleaved 16-bit frames: quiet sound passes untouched; above
// `threshold` the level bends smoothly towards `ceiling` and is never let past it.
// The gain falls at once and recovers over `releaseSeconds`.
class SoftLimiter {
public:
    explicit SoftLimiter(int rate = 44100, int channels = 2, float threshold = 0.7f, float ceiling = 0.97f,
                         float releaseSeconds = 0.08f);
    void process(int16_t* samples, size_t frames);
    float gain() const { return gain_; }

private:
    int channels_;
    float threshold_, ceiling_, release_;
    float gain_ = 1;
};

class AudioSource : public ComponentT<AudioSource> {
public:
    ClipId clip = -1;
    bool loop = false;
    float volume = 1;
    bool playOnStart = false;

    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : ComponentT(o), clip(o.clip), loop(o.loop), volume(o.volume), playOnStart(o.playOnStart) {}
    // A one-shot still sounding is let finish (a button's sound across a scene
    // change); anything else fades out.
    ~AudioSource() override;

    void Start() override { if (playOnStart) play(); }
    void play();
    void pause();
    void unpause();
    void stop();
    // Playing in the simulation's view (headless runs have no device).
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }

private:
    enum class State { Stopped, Playing, Paused } state_ = State::Stopped;
    int voice_ = 0;
};

}  // namespace eng

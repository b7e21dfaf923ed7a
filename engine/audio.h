#pragma once
// Audio sources and the device they play on. No device: silence.
#include "engine/assets.h"
#include "engine/core.h"

namespace eng {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Returns a voice id (> 0) or 0 when nothing plays.
    virtual int play(ClipId clip, bool loop, float volume) = 0;
    virtual void stop(int voice) = 0;
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    virtual bool playing(int voice) const = 0;
    virtual void setMaster(float volume) = 0;
};

class NullAudio : public AudioDevice {
public:
    int play(ClipId, bool, float) override { return 0; }
    void stop(int) override {}
    void pause(int) override {}
    void resume(int) override {}
    bool playing(int) const override { return false; }
    void setMaster(float) override {}
};

// Engine-wide audio state: the device and the master volume.
class AudioSystem {
public:
    AudioDevice& device() { return *device_; }
    void setDevice(AudioDevice* d) { device_ = d ? d : &null_; device_->setMaster(master_); }
    float masterVolume() const { return master_; }
    void setMasterVolume(float v) { master_ = v; device_->setMaster(v); }

private:
    NullAudio null_;
    AudioDevice* device_ = &null_;
    float master_ = 1;
};

AudioSystem& audio();

class AudioSource : public ComponentT<AudioSource> {
public:
    ClipId clip = -1;
    bool loop = false;
    float volume = 1;
    bool playOnStart = false;

    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : ComponentT(o), clip(o.clip), loop(o.loop), volume(o.volume), playOnStart(o.playOnStart) {}
    ~AudioSource() override { stop(); }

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

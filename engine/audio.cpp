/*
 * Routes sound from sources to the current device and tames loud output. AudioSource gets a voice
 * number from AudioSystem and uses it to pause, resume or stop; 0 means no voice, and the source's
 * state moves on all the same. AudioSystem keeps the volumes itself, so they outlast a device.
 * SoftLimiter stands apart: it reworks sample buffers in place and carries its gain from one call
 * to the next.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace eng {

AudioSystem& audio() {
    static AudioSystem a;
    return a;
}

void AudioSystem::setDevice(AudioDevice* d) {
    device_ = d ? d : &null_;
    device_->setMaster(master_);
    for (AudioGroup g : {AudioGroup::Effects, AudioGroup::Music}) device_->setGroupVolume(g, groupVolume(g));
}

void AudioSystem::setGroupVolume(AudioGroup g, float v) {
    groups_[index(g)] = std::clamp(v, 0.0f, 1.0f);
    device_->setGroupVolume(g, groups_[index(g)]);
}

void AudioSystem::setClipGroup(ClipId clip, AudioGroup g) { clipGroups_[clip] = g; }

AudioGroup AudioSystem::clipGroup(ClipId clip) const {
    auto found = clipGroups_.find(clip);
    return found == clipGroups_.end() ? AudioGroup::Effects : found->second;
}

int AudioSystem::start(ClipId clip, bool loop, float volume) {
    if (const World* w = currentWorld()) {
        if (w != startedIn_ || w->tickCount() != startedTick_) {
            startedIn_ = w;
            startedTick_ = w->tickCount();
            started_.clear();
        }
        for (const Started& s : started_)
            if (s.clip == clip) return 0;
        int voice = device_->play(clip, loop, volume, clipGroup(clip));
        // A 0 is not recorded: nothing sounds, so a repeat in this tick asks the device again.
        if (voice) started_.push_back({clip, voice});
        return voice;
    }
    return device_->play(clip, loop, volume, clipGroup(clip));
}

void AudioSystem::stop(int voice) {
    if (!voice) return;
    std::erase_if(started_, [voice](const Started& s) { return s.voice == voice; });
    device_->stop(voice);
}

// The ceiling is kept at least 0.001 above the threshold because process() divides by their
// difference. release_ is the share of the missing gain won back per frame: 0.08 s at 44100 gives
// about 0.00028.
SoftLimiter::SoftLimiter(int rate, int channels, float threshold, float ceiling, float releaseSeconds)
    : channels_(std::max(channels, 1)),
      threshold_(threshold),
      ceiling_(std::max(ceiling, threshold + 1e-3f)),
      release_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * float(std::max(rate, 1))))) {}

void SoftLimiter::process(int16_t* samples, size_t frames) {
    const float knee = ceiling_ - threshold_;
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * size_t(channels_);
        float peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(float(frame[c]) / 32768.0f));
        // The level this frame may have: itself below the threshold, bent towards the
        // ceiling above it.
        float want = 1;
        // With threshold 0.7 and ceiling 0.97, a peak of 1.0 gives 0.7 + 0.27 * tanh(1.11), about
        // 0.917, which is then also the gain.
        if (peak > threshold_) want = (threshold_ + knee * std::tanh((peak - threshold_) / knee)) / peak;
        if (want < gain_) gain_ = want;
        else gain_ += (want - gain_) * release_;
        // Recovery slows as it nears 1; the snap ends it and leaves the samples untouched.
        if (gain_ >= 0.999f) {
            gain_ = 1;
            continue;
        }
        for (int c = 0; c < channels_; ++c) frame[c] = int16_t(std::lrint(float(frame[c]) * gain_));
    }
}

void AudioSource::play() {
    // Stopping first also drops the old voice from started_, so a replay in the same tick is not
    // taken for a duplicate.
    stop();
    voice_ = audio().start(clip, loop, volume);
    state_ = State::Playing;
}
void AudioSource::pause() {
    if (state_ != State::Playing) return;
    if (voice_) audio().device().pause(voice_);
    state_ = State::Paused;
}
void AudioSource::unpause() {
    if (state_ != State::Paused) return;
    if (voice_) audio().device().resume(voice_);
    state_ = State::Playing;
}
void AudioSource::stop() {
    audio().stop(voice_);
    voice_ = 0;
    state_ = State::Stopped;
}

AudioSource::~AudioSource() {
    if (voice_) audio().device().release(voice_);
}

}  // namespace eng

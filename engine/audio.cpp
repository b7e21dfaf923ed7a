/*
 * Drives a source's voice on the shared device and tracks its state separately, so a source counts
 * as playing even when the device returns voice 0.
 */
#include "engine/audio.h"

namespace eng {

AudioSystem& audio() {
    static AudioSystem a;
    return a;
}

void AudioSource::play() {
    // Ends the earlier voice first, since its id is overwritten next.
    stop();
    voice_ = audio().device().play(clip, loop, volume);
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
    if (voice_) audio().device().stop(voice_);
    voice_ = 0;
    state_ = State::Stopped;
}

}  // namespace eng

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/sdl/backend.h"

namespace eng::sdl {

namespace {

constexpr int kFirstChannels = 64;
constexpr int kMaxChannels = 4096;
constexpr double kMusicFade = 0.15;   // s, music fading in at its start and out at its end
constexpr double kEffectFade = 0.015; // s, an effect stopped early
constexpr double kVolumeGlide = 0.01; // s, a volume change: no step, so no click
constexpr double kShortEffect = 1.0;  // s, a one-shot this short plays on when its owner goes

// A channel's gain, applied by the audio thread and moved smoothly towards its
// target; the game thread only sets the target (and the start, while the channel
// is silent).
struct ChannelGain {
    std::atomic<float> now{0};
    std::atomic<float> target{0};
    std::atomic<float> step{1};  // change per sample frame
    int channels = 2;
};

void applyGain(int, void* stream, int len, void* udata) {
    auto& g = *static_cast<ChannelGain*>(udata);
    float now = g.now.load(std::memory_order_relaxed);
    const float target = g.target.load(std::memory_order_relaxed);
    const float step = g.step.load(std::memory_order_relaxed);
    if (now == 1.0f && target == 1.0f) return;
    auto* s = static_cast<Sint16*>(stream);
    const size_t frames = size_t(len) / (sizeof(Sint16) * size_t(g.channels));
    for (size_t f = 0; f < frames; ++f) {
        if (now < target) now = std::min(target, now + step);
        else if (now > target) now = std::max(target, now - step);
        for (int c = 0; c < g.channels; ++c) {
            Sint16& v = s[f * size_t(g.channels) + size_t(c)];
            v = Sint16(std::lrint(float(v) * now));
        }
    }
    g.now.store(now, std::memory_order_relaxed);
}

void limitOutput(void* udata, Uint8* stream, int len) {
    auto& l = *static_cast<SoftLimiter*>(udata);
    l.process(reinterpret_cast<int16_t*>(stream), size_t(len) / (2 * sizeof(int16_t)));
}

}  // namespace

struct MixerAudio::Impl {
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        const void* samples = nullptr;  // detects a clip replaced under the same id
        size_t count = 0;
        std::vector<Uint8> pcm;         // Mix_QuickLoad_RAW does not copy
    };

    // What the game thread knows of a channel.
    struct Channel {
        int voice = 0;       // the voice playing on it; 0 once stopped or let go
        float volume = 0;    // the source's own
        AudioGroup group = AudioGroup::Effects;
        bool loop = false;
        bool paused = false;  // ours: SDL_mixer's own flag is a time stamp that can be 0
        double seconds = 0;   // the clip's length
        std::unique_ptr<ChannelGain> gain = std::make_unique<ChannelGain>();
    };

    bool subsystem = false;  // SDL's audio is started (also when no device opened)
    bool open = false;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    float master = 1;
    float groups[2] = {1, 1};
    int nextVoice = 1;
    std::unordered_map<ClipId, Chunk> chunks;
    std::vector<Channel> chans;
    std::unordered_map<int, int> voiceChannel;
    std::unique_ptr<SoftLimiter> limiter;

    ~Impl() {
        if (open) {
            Mix_SetPostMix(nullptr, nullptr);
            Mix_HaltChannel(-1);
            for (auto& [id, c] : chunks) Mix_FreeChunk(c.chunk);
            Mix_CloseAudio();
        }
        // Without a device nothing is playing; stopping SDL's audio would only
        // wait for its hot-plug thread, which sleeps in 100 ms steps. The
        // process's end takes it down.
        if (subsystem && open) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Converts the mono clip to whatever the device ended up with.
    Mix_Chunk* chunkFor(ClipId id) {
        const Clip* clip = assets().clip(id);
        if (!clip || clip->samples.empty() || clip->rate <= 0) return nullptr;
        auto found = chunks.find(id);
        if (found != chunks.end()) {
            if (found->second.samples == clip->samples.data() &&
                found->second.count == clip->samples.size())
                return found->second.chunk;
            for (size_t ch = 0; ch < chans.size(); ++ch)
                if (Mix_GetChunk(int(ch)) == found->second.chunk) Mix_HaltChannel(int(ch));
            Mix_FreeChunk(found->second.chunk);
            chunks.erase(found);
        }
        SDL_AudioStream* s =
            SDL_NewAudioStream(AUDIO_S16SYS, 1, clip->rate, format, Uint8(channels), rate);
        if (!s) return nullptr;
        Chunk c;
        bool ok = SDL_AudioStreamPut(s, clip->samples.data(), int(clip->samples.size() * 2)) == 0 &&
                  SDL_AudioStreamFlush(s) == 0;
        if (ok) {
            c.pcm.resize(size_t(SDL_AudioStreamAvailable(s)));
            int got = SDL_AudioStreamGet(s, c.pcm.data(), int(c.pcm.size()));
            c.pcm.resize(size_t(std::max(0, got)));
        }
        SDL_FreeAudioStream(s);
        if (c.pcm.empty()) return nullptr;
        c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), Uint32(c.pcm.size()));
        if (!c.chunk) return nullptr;
        c.samples = clip->samples.data();
        c.count = clip->samples.size();
        return chunks.emplace(id, std::move(c)).first->second.chunk;
    }

    int channelOf(int voice) const {
        auto found = voiceChannel.find(voice);
        return found == voiceChannel.end() ? -1 : found->second;
    }

    float level(const Channel& c) const {
        return std::clamp(c.volume * groups[c.group == AudioGroup::Music ? 1 : 0] * master, 0.0f, 1.0f);
    }

    float perFrame(double seconds) const { return float(1.0 / std::max(1.0, seconds * rate)); }

    // A new level for a playing channel: glides there in a few milliseconds.
    void applyVolume(Channel& c) {
        c.gain->step.store(perFrame(kVolumeGlide), std::memory_order_relaxed);
        c.gain->target.store(level(c), std::memory_order_relaxed);
    }

    void addChannels(int now) {
        while (int(chans.size()) < now) {
            chans.emplace_back();
            chans.back().gain->channels = channels;
        }
    }

    int freeChannel() {
        for (size_t ch = 0; ch < chans.size(); ++ch)
            if (!Mix_Playing(int(ch))) return int(ch);
        int have = int(chans.size());
        if (have >= kMaxChannels) return -1;
        int now = Mix_AllocateChannels(std::min(kMaxChannels, have * 2));
        if (now <= have) return -1;
        Mix_Volume(-1, MIX_MAX_VOLUME);
        addChannels(now);
        return have;
    }

    // The voice no longer belongs to anyone: volume changes, pause and stop leave it be.
    void letGo(int ch) {
        voiceChannel.erase(chans[size_t(ch)].voice);
        chans[size_t(ch)].voice = 0;
    }

    void fadeOut(int ch) {
        Channel& c = chans[size_t(ch)];
        letGo(ch);
        if (c.paused || !Mix_Playing(ch)) {
            Mix_HaltChannel(ch);
            return;
        }
        const double fade = c.group == AudioGroup::Music ? kMusicFade : kEffectFade;
        const float from = c.gain->now.load(std::memory_order_relaxed);
        c.gain->step.store(std::max(from, 1e-3f) * perFrame(fade), std::memory_order_relaxed);
        c.gain->target.store(0, std::memory_order_relaxed);
        // Silent by then; the margin covers the audio thread's buffer.
        Mix_ExpireChannel(ch, int(std::lround(fade * 1000)) + 80);
    }
};

MixerAudio::MixerAudio() : impl_(std::make_unique<Impl>()) {}
MixerAudio::~MixerAudio() = default;

bool MixerAudio::open() {
    Impl& m = *impl_;
    if (m.open) return true;
    if (!m.subsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        m.subsystem = true;
    }
    // Without a device, SDL's audio is stopped only when this closes: stopping it
    // waits for its device watcher (ALSA's naps 100 ms at the lowest priority),
    // which would hold back the first frame.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return false;
    // The gains and the limiter work on 16-bit samples, which SDL converts to for
    // any device.
    if (!Mix_QuerySpec(&m.rate, &m.format, &m.channels) || m.format != AUDIO_S16SYS || m.channels < 1) {
        Mix_CloseAudio();
        return false;
    }
    m.chans.clear();
    m.addChannels(Mix_AllocateChannels(kFirstChannels));
    Mix_Volume(-1, MIX_MAX_VOLUME);
    m.limiter = std::make_unique<SoftLimiter>(m.rate, m.channels);
    Mix_SetPostMix(limitOutput, m.limiter.get());
    m.open = true;
    // With a device to play on, the clips are made while the game starts.
    assets().makeClipsInBackground();
    return true;
}

int MixerAudio::play(ClipId clip, bool loop, float volume, AudioGroup group) {
    Impl& m = *impl_;
    if (!m.open) return 0;
    Mix_Chunk* chunk = m.chunkFor(clip);
    if (!chunk) return 0;
    int ch = m.freeChannel();
    if (ch < 0) return 0;
    Impl::Channel& c = m.chans[size_t(ch)];
    m.voiceChannel.erase(c.voice);
    c.voice = 0;
    c.volume = std::max(0.0f, volume);
    c.group = group;
    c.loop = loop;
    c.paused = false;
    c.seconds = assets().clipLength(clip);
    // The gain is set before the sound starts, so it never blurts at the last one's;
    // music fades in, effects start at once (their attack is in the clip).
    const float target = m.level(c);
    const bool fadeIn = group == AudioGroup::Music;
    c.gain->now.store(fadeIn ? 0.0f : target, std::memory_order_relaxed);
    c.gain->target.store(target, std::memory_order_relaxed);
    c.gain->step.store(fadeIn ? std::max(target, 1e-3f) * m.perFrame(kMusicFade) : m.perFrame(kVolumeGlide),
                       std::memory_order_relaxed);
    Mix_UnregisterAllEffects(ch);
    if (!Mix_RegisterEffect(ch, applyGain, nullptr, c.gain.get())) return 0;
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) != ch) return 0;
    int voice = m.nextVoice;
    m.nextVoice = m.nextVoice == INT_MAX ? 1 : m.nextVoice + 1;
    c.voice = voice;
    m.voiceChannel[voice] = ch;
    return voice;
}

void MixerAudio::stop(int voice) {
    int ch = impl_->channelOf(voice);
    if (ch >= 0) impl_->fadeOut(ch);
}

void MixerAudio::release(int voice) {
    Impl& m = *impl_;
    int ch = m.channelOf(voice);
    if (ch < 0) return;
    const Impl::Channel& c = m.chans[size_t(ch)];
    if (!c.loop && !c.paused && c.seconds <= kShortEffect) m.letGo(ch);
    else m.fadeOut(ch);
}

void MixerAudio::pause(int voice) {
    int ch = impl_->channelOf(voice);
    if (ch < 0 || !Mix_Playing(ch)) return;
    Mix_Pause(ch);
    impl_->chans[size_t(ch)].paused = true;
}

void MixerAudio::resume(int voice) {
    int ch = impl_->channelOf(voice);
    if (ch < 0) return;
    Mix_Resume(ch);
    impl_->chans[size_t(ch)].paused = false;
}

bool MixerAudio::playing(int voice) const {
    int ch = impl_->channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) && !impl_->chans[size_t(ch)].paused;
}

void MixerAudio::setMaster(float volume) {
    Impl& m = *impl_;
    m.master = std::max(0.0f, volume);
    if (!m.open) return;
    for (Impl::Channel& c : m.chans)
        if (c.voice) m.applyVolume(c);
}

void MixerAudio::setGroupVolume(AudioGroup group, float volume) {
    Impl& m = *impl_;
    m.groups[group == AudioGroup::Music ? 1 : 0] = std::clamp(volume, 0.0f, 1.0f);
    if (!m.open) return;
    for (Impl::Channel& c : m.chans)
        if (c.voice && c.group == group) m.applyVolume(c);
}

}  // namespace eng::sdl

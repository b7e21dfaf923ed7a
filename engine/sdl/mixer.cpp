#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/sdl/backend.h"

namespace eng::sdl {

namespace {

constexpr int kFirstChannels = 64;
constexpr int kMaxChannels = 4096;

}  // namespace

struct MixerAudio::Impl {
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        const void* samples = nullptr;  // detects a clip replaced under the same id
        size_t count = 0;
        std::vector<Uint8> pcm;         // Mix_QuickLoad_RAW does not copy
    };

    bool subsystem = false;  // SDL's audio is started (also when no device opened)
    bool open = false;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    float master = 1;
    int nextVoice = 1;
    std::unordered_map<ClipId, Chunk> chunks;
    std::vector<int> channelVoice;  // the voice last started on each channel
    std::vector<float> channelVolume;
    std::vector<char> channelPaused;  // ours: SDL_mixer's own flag is a time stamp that can be 0
    std::unordered_map<int, int> voiceChannel;

    ~Impl() {
        if (open) {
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
            for (size_t ch = 0; ch < channelVoice.size(); ++ch)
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

    void applyVolume(int ch) {
        Mix_Volume(ch, int(std::lround(std::clamp(channelVolume[size_t(ch)] * master, 0.0f, 1.0f) *
                                       MIX_MAX_VOLUME)));
    }

    int freeChannel() {
        for (size_t ch = 0; ch < channelVoice.size(); ++ch)
            if (!Mix_Playing(int(ch))) return int(ch);
        int have = int(channelVoice.size());
        if (have >= kMaxChannels) return -1;
        int now = Mix_AllocateChannels(std::min(kMaxChannels, have * 2));
        if (now <= have) return -1;
        channelVoice.resize(size_t(now), 0);
        channelVolume.resize(size_t(now), 0);
        channelPaused.resize(size_t(now), 0);
        return have;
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
    if (!Mix_QuerySpec(&m.rate, &m.format, &m.channels)) {
        Mix_CloseAudio();
        return false;
    }
    int n = Mix_AllocateChannels(kFirstChannels);
    m.channelVoice.assign(size_t(n), 0);
    m.channelVolume.assign(size_t(n), 0);
    m.channelPaused.assign(size_t(n), 0);
    m.open = true;
    // With a device to play on, the clips are made while the game starts.
    assets().makeClipsInBackground();
    return true;
}

int MixerAudio::play(ClipId clip, bool loop, float volume) {
    Impl& m = *impl_;
    if (!m.open) return 0;
    Mix_Chunk* chunk = m.chunkFor(clip);
    if (!chunk) return 0;
    int ch = m.freeChannel();
    if (ch < 0) return 0;
    // The volume goes on before the sound starts, so it never blurts at the last one.
    m.channelVolume[size_t(ch)] = std::max(0.0f, volume);
    m.applyVolume(ch);
    m.channelPaused[size_t(ch)] = 0;
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) != ch) return 0;
    int voice = m.nextVoice;
    m.nextVoice = m.nextVoice == INT_MAX ? 1 : m.nextVoice + 1;
    m.voiceChannel.erase(m.channelVoice[size_t(ch)]);
    m.channelVoice[size_t(ch)] = voice;
    m.voiceChannel[voice] = ch;
    return voice;
}

void MixerAudio::stop(int voice) {
    int ch = impl_->channelOf(voice);
    if (ch >= 0) Mix_HaltChannel(ch);
}

void MixerAudio::pause(int voice) {
    int ch = impl_->channelOf(voice);
    if (ch < 0 || !Mix_Playing(ch)) return;
    Mix_Pause(ch);
    impl_->channelPaused[size_t(ch)] = 1;
}

void MixerAudio::resume(int voice) {
    int ch = impl_->channelOf(voice);
    if (ch < 0) return;
    Mix_Resume(ch);
    impl_->channelPaused[size_t(ch)] = 0;
}

bool MixerAudio::playing(int voice) const {
    int ch = impl_->channelOf(voice);
    return ch >= 0 && Mix_Playing(ch) && !impl_->channelPaused[size_t(ch)];
}

void MixerAudio::setMaster(float volume) {
    Impl& m = *impl_;
    m.master = std::max(0.0f, volume);
    if (!m.open) return;
    for (size_t ch = 0; ch < m.channelVoice.size(); ++ch)
        if (m.channelVoice[ch]) m.applyVolume(int(ch));
}

}  // namespace eng::sdl

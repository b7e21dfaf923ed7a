#pragma once
// Loaded content shared by every scene: sprites (RGBA pixels) and audio clips
// (PCM). Ids stay valid for the life of the program.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/math.h"

namespace eng {

using SpriteId = int;  // -1: none
using ClipId = int;    // -1: none

struct SpriteAsset {
    std::string name;
    int w = 0, h = 0;
    std::vector<uint32_t> rgba;  // row 0 at the top, 0xRRGGBBAA
    float ppu = 1;               // pixels per world unit
    Vec2 pivot{0.5f, 0.5f};      // 0..1 from bottom-left
};

struct Clip {
    std::string name;
    int rate = 44100;
    std::vector<int16_t> samples;  // mono
    double length() const { return rate ? double(samples.size()) / rate : 0; }
};

class Assets {
public:
    Assets() = default;
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    SpriteId addSprite(SpriteAsset s);
    const SpriteAsset* sprite(SpriteId id) const;
    SpriteId findSprite(const std::string& name) const;
    ClipId addClip(Clip c);
    // A clip whose samples are made on first use (or by the background maker);
    // its length is known at once. `frames` must be the length `make` gives.
    ClipId addClip(std::string name, int rate, size_t frames, std::function<Clip()> make);
    // Makes the samples first if they are not made yet.
    const Clip* clip(ClipId id) const;
    // Seconds, without making the samples; 0 for an unknown id.
    double clipLength(ClipId id) const;
    ClipId findClip(const std::string& name) const;
    bool hasClip(ClipId id) const { return entry(id) != nullptr; }
    size_t spriteCount() const { return sprites_.size(); }
    size_t clipCount() const;
    // From now on a worker makes every clip not made yet, so that playing one
    // later does not wait. Headless runs never call this and make nothing.
    void makeClipsInBackground();

private:
    struct ClipEntry {
        std::string name;
        int rate = 0;
        size_t frames = 0;
        std::function<Clip()> make;
        std::once_flag once;
        Clip clip;
    };
    std::shared_ptr<ClipEntry> entry(ClipId id) const;
    ClipId put(std::shared_ptr<ClipEntry> e);
    void backgroundLoop();

    std::vector<SpriteAsset> sprites_;
    mutable std::mutex clipsMutex_;
    std::vector<std::shared_ptr<ClipEntry>> clips_;
    std::vector<std::shared_ptr<ClipEntry>> retired_;  // replaced, kept for pointers handed out
    std::condition_variable clipAdded_;
    bool stopMaker_ = false;
    std::thread maker_;
};

Assets& assets();

// The first of `candidates` that is a folder holding the subfolder `marker`
// (a stray folder of the same name is not taken), made canonical; "" for none.
std::string findFolderWith(const std::vector<std::string>& candidates, const std::string& marker);

}  // namespace eng

#pragma once
// Loaded content shared by every scene: sprites (RGBA pixels) and audio clips
// (PCM). Ids stay valid for the life of the program.
#include <cstdint>
#include <string>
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
    SpriteId addSprite(SpriteAsset s);
    const SpriteAsset* sprite(SpriteId id) const;
    SpriteId findSprite(const std::string& name) const;
    ClipId addClip(Clip c);
    const Clip* clip(ClipId id) const;
    ClipId findClip(const std::string& name) const;
    size_t spriteCount() const { return sprites_.size(); }
    size_t clipCount() const { return clips_.size(); }

private:
    std::vector<SpriteAsset> sprites_;
    std::vector<Clip> clips_;
};

Assets& assets();

}  // namespace eng

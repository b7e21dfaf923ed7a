#include "engine/assets.h"

namespace eng {

Assets& assets() {
    static Assets a;
    return a;
}

SpriteId Assets::addSprite(SpriteAsset s) {
    SpriteId existing = findSprite(s.name);
    if (existing >= 0) { sprites_[size_t(existing)] = std::move(s); return existing; }
    sprites_.push_back(std::move(s));
    return SpriteId(sprites_.size() - 1);
}
const SpriteAsset* Assets::sprite(SpriteId id) const {
    return id >= 0 && size_t(id) < sprites_.size() ? &sprites_[size_t(id)] : nullptr;
}
SpriteId Assets::findSprite(const std::string& name) const {
    for (size_t i = 0; i < sprites_.size(); ++i)
        if (sprites_[i].name == name) return SpriteId(i);
    return -1;
}
ClipId Assets::addClip(Clip c) {
    ClipId existing = findClip(c.name);
    if (existing >= 0) { clips_[size_t(existing)] = std::move(c); return existing; }
    clips_.push_back(std::move(c));
    return ClipId(clips_.size() - 1);
}
const Clip* Assets::clip(ClipId id) const {
    return id >= 0 && size_t(id) < clips_.size() ? &clips_[size_t(id)] : nullptr;
}
ClipId Assets::findClip(const std::string& name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return ClipId(i);
    return -1;
}

}  // namespace eng

#pragma once
// Square icons from pixel art: the sprite scaled by whole pixels and centred,
// so the icon stays crisp. The desktop icons and the window icon share it.
#include <string>

#include "engine/assets.h"

namespace eng {

// A `size` x `size` picture of `s` (transparent around it), the largest whole
// scale that keeps a pixel of margin. Empty (w 0) when `size` is below 8 or
// above 1024, or too small for the sprite.
SpriteAsset iconImage(const SpriteAsset& s, int size);

// The sprite as a scalable SVG: one square per opaque pixel, in a view box of
// the sprite's size with a pixel of margin.
std::string iconSvg(const SpriteAsset& s);

}  // namespace eng

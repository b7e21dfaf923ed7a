#pragma once
// Game content loaded at start-up: pixel-art sprites from assets/sprites/*.txt
// and the synthesised sound clips, one per sound index.
#include <string>
#include <vector>

#include "engine/assets.h"

namespace game {

// Loads every sprite and synthesises every clip (idempotent).
void loadContent();
// A sprite by its file name without extension ("heart", "bread", ...); -1 if missing.
eng::SpriteId sprite(const std::string& name);
// The clip array shared by every scene's sound-effect player, by sound index.
const std::vector<eng::ClipId>& soundClips();
// Music loops by name ("battle", "menu", "arena", "boss2", "ending"); -1 if unknown.
eng::ClipId music(const std::string& name);
// Where assets live (HB_ASSET_DIR, or HEARTBOX_ASSETS in the environment).
std::string assetDir();

}  // namespace game

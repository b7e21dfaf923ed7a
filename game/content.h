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
// Where assets live: HEARTBOX_ASSETS in the environment; else beside the running
// binary as installed (../share/games/heartbox/assets or ../share/heartbox/assets)
// or copied or linked (assets/, as the build tree has it); "" when none is found.
// No source path is compiled in, so an installed binary never reads the sources.
std::string assetDir();
// The rule above with its inputs given; `env` and `exeDir` may be empty, and
// `built` is what is returned when nothing is found.
std::string findAssetDir(const std::string& env, const std::string& exeDir, const std::string& built);
// The folders looked in beside a binary in `exeDir`, in order.
std::vector<std::string> assetDirCandidates(const std::string& exeDir);
// "" when the assets are found, else one line naming where they were looked for.
std::string assetProblem();

}  // namespace game

#pragma once
// Pixel-art sprites kept as text grids, so that a change to a sprite reads in a diff:
//
//   # comment
//   ppu 1              pixels per world unit (optional, default 1)
//   pivot 0.5 0.5      0..1 from bottom-left (optional, default centre)
//   palette
//   . transparent
//   R #d01818          #RRGGBB or #RRGGBBAA
//   grid
//   .RR.RR.            first row is the top of the picture
//
// Lines starting with '#' are comments anywhere, so '#' and ' ' cannot be palette
// characters. Trailing blanks are ignored; blank lines inside the grid are not allowed.
#include <string>

#include "engine/assets.h"

namespace eng {

struct SpriteGridResult {
    bool ok = false;
    SpriteAsset sprite;
    int errorLine = 0;  // 1-based; 0 when the error is not tied to a line
    std::string error;  // "line 7: unknown grid character 'Q'"
};

SpriteGridResult parseSpriteGrid(const std::string& text, const std::string& name);
// Reads and parses one file; the sprite is named after the file's stem.
SpriteGridResult loadSpriteGridFile(const std::string& path);

struct SpriteDirReport {
    int loaded = 0;
    int failed = 0;
};

// Registers every *.txt of `dir` in assets() under its stem name, in name order.
// A broken file is skipped with one log line; a missing directory logs and loads nothing.
SpriteDirReport loadSpriteDir(const std::string& dir);

}  // namespace eng

/*
 * Chooses the font file for text: a non-empty setting is used or reported as an error with no
 * fallback, while an empty one tries the system's match, then a fixed path, taking the first that
 * is readable.
 */
#include <filesystem>
#include <fstream>

#include "engine/sdl/backend.h"
#include "engine/sdl/font_match.h"

namespace eng::sdl {

namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool readableFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream f(path, std::ios::binary);
    // Peeking forces a real read, so an empty file is refused although it opens without error.
    return f.good() && f.peek() != std::ifstream::traits_type::eof();
}

}  // namespace

std::string findFont(const std::string& setting, std::string& err) {
    if (!setting.empty()) {
        if (readableFile(setting)) return setting;
        err = "Cannot read the font file \"" + setting +
              "\" (set by the --font option or the settings key \"font\")";
        return "";
    }
    std::string found = systemFontMatch();
    if (!found.empty() && readableFile(found)) return found;
    if (readableFile(kFallbackFont)) return kFallbackFont;
    err = "No font found: install fonts-dejavu-core or point the --font option at a .ttf file";
    return "";
}

}  // namespace eng::sdl

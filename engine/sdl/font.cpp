/*
 * Picks the font file for text: the configured path, else fontconfig's match, else a fixed DejaVu
 * path. Whichever is returned has first passed readableFile. A configured path that fails ends the
 * search with an error instead of quietly giving another font. An empty result means failure, with
 * the reason in err.
 */
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>

#include "engine/sdl/backend.h"

namespace eng::sdl {

namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool readableFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream f(path, std::ios::binary);
    // Opening is not enough: the peek reads one byte, so an empty file is turned down too.
    return f.good() && f.peek() != std::ifstream::traits_type::eof();
}

std::string fontconfigMatch() {
    if (!FcInit()) return "";
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    if (!pat) return "";
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    // This gives the nearest font, which may be another family when DejaVu Sans is not installed.
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::string path;
    FcChar8* file = nullptr;
    // The string belongs to match, so it is copied into path before match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return path;
}

}  // namespace

std::string findFont(const std::string& setting, std::string& err) {
    if (!setting.empty()) {
        if (readableFile(setting)) return setting;
        err = "Cannot read the font file \"" + setting +
              "\" (set by the --font option or the settings key \"font\")";
        return "";
    }
    std::string found = fontconfigMatch();
    if (!found.empty() && readableFile(found)) return found;
    if (readableFile(kFallbackFont)) return kFallbackFont;
    err = "No font found: install fonts-dejavu-core or point the --font option at a .ttf file";
    return "";
}

}  // namespace eng::sdl

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig loses a few bytes parsing its own configuration; that is not ours
// to fix and must not fail leak-checked runs of the program or its tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

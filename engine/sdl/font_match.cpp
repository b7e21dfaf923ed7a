// The desktop finds DejaVu Sans through fontconfig.
#include "engine/sdl/font_match.h"

#include <fontconfig/fontconfig.h>

namespace eng::sdl {

std::string systemFontMatch() {
    if (!FcInit()) return "";
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    if (!pat) return "";
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return path;
}

}  // namespace eng::sdl

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig loses a few bytes parsing its own configuration; that is not ours
// to fix and must not fail leak-checked runs of the program or its tests.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

// The page's file package carries the font at the fallback path findFont tries.
#include "engine/sdl/font_match.h"

namespace eng::sdl {

std::string systemFontMatch() { return {}; }

}  // namespace eng::sdl

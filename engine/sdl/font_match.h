#pragma once
// The system's own choice of the game's font; each back end defines it.
#include <string>

namespace eng::sdl {

// The path of DejaVu Sans as the system knows it, or "" (findFont then tries its fallback path).
std::string systemFontMatch();

}  // namespace eng::sdl

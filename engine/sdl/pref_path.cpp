#include "engine/sdl/pref_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>

namespace eng::sdl {

std::string prefPath(const std::string& org, const std::string& app) {
    if (char* p = SDL_GetPrefPath(org.c_str(), app.c_str())) {
        std::string out = p;
        SDL_free(p);
        if (!out.empty()) return out;
    }
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
    else base = ".";
    std::filesystem::path dir = base / app;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string() + "/";
}

}  // namespace eng::sdl

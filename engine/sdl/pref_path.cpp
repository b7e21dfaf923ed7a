#include "engine/sdl/pref_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>

namespace eng::sdl {

namespace {

// The base folder for user data: $XDG_DATA_HOME when it is an absolute path
// (an empty or relative value is to be ignored), else ~/.local/share.
std::filesystem::path dataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share";
    return ".";
}

bool xdgUsable() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    return !xdg || *xdg == '/';
}

}  // namespace

std::string prefPath(const std::string& org, const std::string& app) {
    // SDL would take an empty XDG_DATA_HOME at its word and write under "/".
    if (xdgUsable())
        if (char* p = SDL_GetPrefPath(org.c_str(), app.c_str())) {
            std::string out = p;
            SDL_free(p);
            if (!out.empty()) return out;
        }
    // The same layout SDL uses, so saves are found whichever path made them.
    std::filesystem::path dir = dataHome() / org / app;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir.string() + "/";
}

}  // namespace eng::sdl

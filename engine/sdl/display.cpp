/*
 * Tells whether a window would really be seen by briefly starting SDL's video system and checking
 * which driver it chose. A QuietStderr covers the probe and puts stderr back on every return path.
 * Each false result leaves its reason in why.
 */
#include "engine/sdl/display.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng::sdl {

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = ::dup(STDERR_FILENO);
    // Without a saved copy stderr could not be put back, so it is then left alone.
    if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) return;
    // Noise still buffered must drain into /dev/null before the real stderr returns.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

std::string lastError() { return SDL_GetError(); }

bool displayAvailable(std::string& why) {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // A driver named on purpose is taken as it is, even an invisible one.
    if (set("SDL_VIDEODRIVER")) return true;
    // Nothing to probe: SDL would only find its offscreen driver.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Read before the quit, after which SDL may have no current driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (invisible) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY reaches one";
        return false;
    }
    return true;
}

}  // namespace eng::sdl

/*
 * Answers whether a usable display exists and whether a saved window rectangle still fits one. The
 * probe starts SDL's video subsystem briefly, with stderr redirected by a scoped object so that
 * driver messages stay off the terminal.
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
    // Text buffered earlier must reach the real stderr before the descriptor is swapped.
    std::fflush(stderr);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
}

QuietStderr::~QuietStderr() {
    if (saved_ < 0) return;
    // Flushes what was written meanwhile into /dev/null, before the saved descriptor returns.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
}

bool fitsOnDisplays(const WindowRect& r, const std::vector<WindowRect>& displays) {
    if (r.w <= 0 || r.h <= 0) return false;
    // The rectangle must fit within a single display; one straddling two side by side is refused.
    for (const WindowRect& d : displays)
        if (r.x >= d.x && r.y >= d.y && r.x + r.w <= d.x + d.w && r.y + r.h <= d.y + d.h) return true;
    return false;
}

std::vector<WindowRect> displayBounds() {
    std::vector<WindowRect> out;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect b;
        if (SDL_GetDisplayBounds(i, &b) == 0) out.push_back({b.x, b.y, b.w, b.h});
    }
    return out;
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
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // Balances the probe's own start, leaving any other use of video running.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (invisible) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY reaches one";
        return false;
    }
    return true;
}

}  // namespace eng::sdl

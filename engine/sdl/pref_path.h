#pragma once
// Where settings and records live when no directory is given.
#include <string>

namespace eng::sdl {

// The per-user data directory for `app` of `org`, ending in '/'. Created when
// missing. Falls back to $XDG_DATA_HOME/<app> or ~/.local/share/<app>.
std::string prefPath(const std::string& org, const std::string& app);

}  // namespace eng::sdl

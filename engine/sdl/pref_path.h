#pragma once
// Where settings and records live when no directory is given.
#include <string>

namespace eng::sdl {

// The per-user data directory for `app` of `org`, ending in '/'. Created when
// missing: <data home>/<org>/<app>, the data home being $XDG_DATA_HOME when it
// is an absolute path and ~/.local/share otherwise.
std::string prefPath(const std::string& org, const std::string& app);

}  // namespace eng::sdl

#pragma once
// Which build this is, as records and --version name it.
#include <string>

namespace app {

// Derived at build time from what changes play: the source tree's git commit
// (when there is one, marked when the tree has changes on top of it) and a hash
// of the assets. The same code and assets built twice give the same id.
std::string buildId();

}  // namespace app

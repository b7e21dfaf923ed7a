#pragma once
// The heartbox program: the runner hosting the game.

namespace app {

int run(int argc, char** argv);

}  // namespace app

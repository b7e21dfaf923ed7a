/*
 * Hands the command line to the runner with the game as host, leaving out argv[0], which
 * parseOptions would refuse.
 */
#include "app/program.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/runner.h"

namespace app {

int run(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    GameHost host;
    return runProgram(args, host, std::cout, std::cerr);
}

}  // namespace app

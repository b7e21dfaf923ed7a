#pragma once
// Runs the whole program in this process, headless with a dump, as a player's
// command line would, and keeps what it printed.
#include <sstream>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/runner.h"
#include "engine/dump.h"

namespace programrun {

struct RunResult {
    int code;
    std::string out, err;
    // Every dump line printed, in order.
    std::vector<eng::Json> dumps() const {
        std::istringstream in(out);
        std::vector<eng::Json> all;
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) all.push_back(eng::Json::parse(line));
        return all;
    }
    // The last dump line printed.
    eng::Json last() const {
        std::vector<eng::Json> all = dumps();
        return all.empty() ? eng::Json() : all.back();
    }
};

inline RunResult runHeadless(std::vector<std::string> args, const std::string& dataDir) {
    args.insert(args.end(), {"--headless", "--dump", "--data-dir", dataDir});
    app::GameHost host;
    std::ostringstream out, err;
    int code = app::runProgram(args, host, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace programrun

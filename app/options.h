#pragma once
// The command line of the program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    std::optional<std::string> scene;  // name or build index as typed
    std::optional<uint64_t> seed;      // unset: 1, or the replay's seed
    std::string dataDir;
    std::optional<double> seconds;
    std::optional<int64_t> frames;
    std::string script;
    bool dump = false;
    std::string screenshot;
    std::optional<double> at;
    std::string record;
    std::string replay;
    bool debug = false;
    std::string font;
    std::string ads;  // "", "none" or "intermission"
    std::optional<int> scale;
    bool fullscreen = false;

    // The tick the run stops at by --seconds / --frames, whichever comes first.
    std::optional<uint64_t> stopTick() const;
    // The tick the screenshot is taken at, when --at is given.
    std::optional<uint64_t> shotTick() const;
};

// Ticks in `s` seconds at the fixed rate, rounded.
uint64_t ticksFor(double seconds);

struct ParsedOptions {
    Options options;
    int exitCode = 0;     // 0: go on; 2: bad options
    std::string message;  // the problem, for stderr
};

// args excludes the program name.
ParsedOptions parseOptions(const std::vector<std::string>& args);

std::string usage();

}  // namespace app

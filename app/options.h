#pragma once
#include <cstddef>
// The command line of the program.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;     // --help or -h
    bool version = false;  // --version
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
    std::string renderer;  // "", "auto", "gl" or "software"
    bool fullscreen = false;

    // The tick the run stops at by --seconds / --frames, whichever comes first.
    std::optional<uint64_t> stopTick() const;
    // The tick the screenshot is taken at, when --at is given.
    std::optional<uint64_t> shotTick() const;
};

// The longest run or wait the command line and scripts take: about 11.5 days
// of game time, far beyond any soak, and far below where tick counts overflow.
inline constexpr double kMaxSeconds = 1'000'000;
inline constexpr uint64_t kMaxTicks = 60'000'000;

// Ticks in `s` seconds at the fixed rate, rounded. `seconds` is at most kMaxSeconds.
uint64_t ticksFor(double seconds);

// Input positions: pointer coordinates in logical units, stick axes at full tilt.
// The largest script and replay files read, and their longest line: far
// above what a run needs, and small enough that reading any file up to them
// stays within a few tens of MB.
inline constexpr size_t kMaxScriptBytes = size_t(1) << 20;
inline constexpr size_t kMaxReplayBytes = size_t(8) << 20;
inline constexpr size_t kMaxLineBytes = size_t(64) << 10;
inline constexpr double kMaxPointer = 1'000'000;
inline constexpr double kMaxStick = 1;

// True when `path` names something that exists but cannot be read as one text:
// a folder, a device (which may never end), a socket. Regular files and pipes
// (a shell's <(...)) are fine.
bool notReadableAsFile(const std::string& path);
// True when `path` is a folder: nothing can be written there as a file.
bool isFolder(const std::string& path);

// Text taken from the input, cut to a length a message can show.
std::string excerpt(const std::string& s);

struct ParsedOptions {
    Options options;
    int exitCode = 0;     // 0: go on; 2: bad options
    std::string message;  // the problem, for stderr
};

// args excludes the program name.
ParsedOptions parseOptions(const std::vector<std::string>& args);

// The --help text and the manual page (section 6), both from the option table.
std::string usage();
std::string manPage(const std::string& version);

}  // namespace app

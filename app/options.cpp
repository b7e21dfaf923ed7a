#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace app {

namespace {

constexpr double kTicksPerSecond = 60.0;

bool isDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Plain decimals only: no sign, exponent, hex, "inf" or "nan".
bool parseSeconds(const std::string& s, double& out) {
    int digits = 0, dots = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++dots;
        else return false;
    }
    if (digits == 0 || dots > 1) return false;
    out = std::strtod(s.c_str(), nullptr);
    return std::isfinite(out);
}

bool parseUnsigned(const std::string& s, uint64_t& out) {
    if (!isDigits(s)) return false;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = uint64_t(v);
    return true;
}

struct OptionDef {
    const char* name;
    bool takesValue;
    // Returns an empty string when the value is fine, else the problem.
    std::function<std::string(Options&, const std::string&)> apply;
};

std::string notWhole(const std::string& opt, const std::string& v) {
    return opt + ": '" + excerpt(v) + "' is not a whole number";
}

std::string notSeconds(const std::string& opt, const std::string& v) {
    return opt + ": '" + excerpt(v) + "' is not a number of seconds such as 2.5";
}

std::string tooLong(const std::string& opt, const std::string& v, const char* unit, double limit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", limit);
    return opt + ": '" + excerpt(v) + "' is over the limit of " + buf + " " + unit;
}

// A duration in seconds within kMaxSeconds.
std::string parseDuration(const std::string& opt, const std::string& v, std::optional<double>& out) {
    double s;
    if (!parseSeconds(v, s)) return notSeconds(opt, v);
    if (s > kMaxSeconds) return tooLong(opt, v, "seconds", kMaxSeconds);
    out = s;
    return {};
}

const std::vector<OptionDef>& optionDefs() {
    static const std::vector<OptionDef> list = {
        {"--help", false, [](Options& o, const std::string&) { o.help = true; return std::string(); }},
        {"--headless", false, [](Options& o, const std::string&) { o.headless = true; return std::string(); }},
        {"--dump", false, [](Options& o, const std::string&) { o.dump = true; return std::string(); }},
        {"--debug", false, [](Options& o, const std::string&) { o.debug = true; return std::string(); }},
        {"--fullscreen", false, [](Options& o, const std::string&) { o.fullscreen = true; return std::string(); }},
        {"--scene", true, [](Options& o, const std::string& v) { o.scene = v; return std::string(); }},
        {"--seed", true,
         [](Options& o, const std::string& v) {
             uint64_t n;
             if (!parseUnsigned(v, n)) return notWhole("--seed", v);
             o.seed = n;
             return std::string();
         }},
        {"--data-dir", true, [](Options& o, const std::string& v) { o.dataDir = v; return std::string(); }},
        {"--seconds", true,
         [](Options& o, const std::string& v) { return parseDuration("--seconds", v, o.seconds); }},
        {"--frames", true,
         [](Options& o, const std::string& v) {
             uint64_t n;
             if (!isDigits(v)) return notWhole("--frames", v);
             if (!parseUnsigned(v, n) || n > kMaxTicks) return tooLong("--frames", v, "ticks", double(kMaxTicks));
             o.frames = int64_t(n);
             return std::string();
         }},
        {"--script", true, [](Options& o, const std::string& v) { o.script = v; return std::string(); }},
        {"--screenshot", true,
         [](Options& o, const std::string& v) {
             if (v.size() < 5 || v.compare(v.size() - 4, 4, ".png") != 0)
                 return "--screenshot: '" + excerpt(v) + "' must be a .png file";
             o.screenshot = v;
             return std::string();
         }},
        {"--at", true,
         [](Options& o, const std::string& v) { return parseDuration("--at", v, o.at); }},
        {"--record", true, [](Options& o, const std::string& v) { o.record = v; return std::string(); }},
        {"--replay", true, [](Options& o, const std::string& v) { o.replay = v; return std::string(); }},
        {"--font", true, [](Options& o, const std::string& v) { o.font = v; return std::string(); }},
        {"--ads", true,
         [](Options& o, const std::string& v) {
             if (v != "none" && v != "intermission")
                 return "--ads: '" + excerpt(v) + "' is not one of none, intermission";
             o.ads = v;
             return std::string();
         }},
        {"--scale", true,
         [](Options& o, const std::string& v) {
             uint64_t n;
             if (!parseUnsigned(v, n) || n < 1 || n > 16)
                 return "--scale: '" + excerpt(v) + "' is not a whole number from 1 to 16";
             o.scale = int(n);
             return std::string();
         }},
    };
    return list;
}

}  // namespace

uint64_t ticksFor(double seconds) { return uint64_t(std::llround(seconds * kTicksPerSecond)); }

bool notReadableAsFile(const std::string& path) {
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st) &&
           !std::filesystem::is_fifo(st);
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::string excerpt(const std::string& s) {
    constexpr size_t kShown = 60;
    if (s.size() <= kShown) return s;
    size_t cut = kShown;
    // Never split a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut) + "... (" + std::to_string(s.size()) + " bytes)";
}

std::optional<uint64_t> Options::stopTick() const {
    std::optional<uint64_t> t;
    if (seconds) t = ticksFor(*seconds);
    if (frames && (!t || uint64_t(*frames) < *t)) t = uint64_t(*frames);
    return t;
}

std::optional<uint64_t> Options::shotTick() const {
    if (!at) return std::nullopt;
    return ticksFor(*at);
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    auto fail = [&r](std::string msg) {
        r.exitCode = 2;
        r.message = std::move(msg);
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            if (size_t eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        } else {
            return fail("unexpected argument '" + excerpt(arg) + "'");
        }
        const OptionDef* def = nullptr;
        for (const OptionDef& s : optionDefs())
            if (arg == s.name) def = &s;
        if (!def) return fail("unknown option " + excerpt(arg));
        std::string value;
        if (def->takesValue) {
            if (inlineValue) value = *inlineValue;
            else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
            else return fail(arg + " needs a value");
            if (value.empty()) return fail(arg + " needs a value");
        } else if (inlineValue) {
            return fail(arg + " takes no value");
        }
        if (std::string problem = def->apply(r.options, value); !problem.empty()) return fail(problem);
    }
    const Options& o = r.options;
    if (o.help) return r;
    if (o.at && o.screenshot.empty()) return fail("--at needs --screenshot FILE.png");
    if (!o.replay.empty() && !o.script.empty()) return fail("--replay and --script cannot be used together");
    // A replay only plays back the same run with the seed and scene it was recorded with.
    if (!o.replay.empty() && o.seed)
        return fail("--replay and --seed cannot be used together (the replay's header holds its seed)");
    if (!o.replay.empty() && o.scene)
        return fail("--replay and --scene cannot be used together (the replay's header holds its scene)");
    if (auto shot = o.shotTick(), stop = o.stopTick(); shot && stop && *shot > *stop)
        return fail("--at is later than the end of the run set by --seconds/--frames");
    return r;
}

static_assert(kMaxScriptBytes == size_t(1) << 20 && kMaxReplayBytes == size_t(8) << 20 &&
                  kMaxLineBytes == size_t(64) << 10,
              "the help states the caps on scripts and replays");

std::string usage() {
    return "usage: heartbox [options]\n"
           "  --headless                no window, no audio device\n"
           "  --scene NAME|INDEX        start in this scene\n"
           "  --seed N                  seed of the run (default 1)\n"
           "  --data-dir DIR            where settings, services and records live\n"
           "  --seconds S               stop after S seconds of simulated time (at most 1000000)\n"
           "  --frames N                stop after N ticks (at most 60000000)\n"
           "  --script FILE             play the input commands in FILE (at most 1 MB,\n"
           "                            lines of at most 64 KB)\n"
           "  --dump                    print the state as one JSON line at the end\n"
           "  --screenshot FILE.png     write a picture of the screen (at the end, or at --at);\n"
           "                            needs no display: without one the run has no window\n"
           "  --at S                    when to take the screenshot, in seconds; without\n"
           "                            --seconds/--frames the run ends after the shot\n"
           "  --record FILE             write every tick's input to FILE\n"
           "  --replay FILE             play back input written by --record (at most 8 MB,\n"
           "                            lines of at most 64 KB); the saves are not touched\n"
           "  --debug                   show the debug panel of the story battle\n"
           "  --font FILE               the TrueType font to draw text with\n"
           "  --ads none|intermission   the rewarded-video provider\n"
           "  --scale N                 window scale (whole number)\n"
           "  --fullscreen              start in fullscreen\n"
           "  --help                    this text\n"
           "Script waits take the same limits as --seconds and --frames.\n"
           "Exit codes: 0 ran to the end, 2 bad options or script, 1 anything else\n"
           "(a run with a window and no display is one: use --headless there).\n";
}

}  // namespace app

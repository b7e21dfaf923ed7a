/*
 * Turns the command line into an Options struct, and writes the help text and the manual page from
 * the same option table. parseOptions() splits the arguments, finds the row in optionDefs() and
 * calls its apply function, which checks the value and stores it; a returned problem ends parsing
 * with exit code 2. Rules between options are checked after the last argument. Times stay in
 * seconds until stopTick() and shotTick() turn them into ticks. A new row in the table therefore
 * reaches the parser, usage() and manPage() together.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace app {

namespace {

// kMaxSeconds times this rate is 60,000,000, the same as kMaxTicks, so --seconds and --frames
// share one limit. A change of the rate has to keep them in step.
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
    // "5." and ".5" pass, while "" and "." have no digit and are refused, as is "1.2.3" for its
    // two dots.
    if (digits == 0 || dots > 1) return false;
    out = std::strtod(s.c_str(), nullptr);
    // A long enough row of digits overflows to infinity in strtod, and is refused here.
    return std::isfinite(out);
}

bool parseUnsigned(const std::string& s, uint64_t& out) {
    // The digit test comes first because strtoull also takes leading spaces and a sign, and would
    // turn "-1" into a huge number.
    if (!isDigits(s)) return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // make a good number fail.
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = uint64_t(v);
    return true;
}

struct OptionDef {
    const char* name;
    const char* shortName;  // "" for none
    const char* value;      // what the value is called in the help, "" for a switch
    // The help text; '\n' starts a continuation line.
    const char* help;
    // Returns an empty string when the value is fine, else the problem.
    std::function<std::string(Options&, const std::string&)> apply;
    bool takesValue() const { return *value != 0; }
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
    // The returned lambda copies the member pointer, since the table is static and outlives this
    // call's locals.
    auto flag = [](bool Options::*field) {
        return [field](Options& o, const std::string&) {
            o.*field = true;
            return std::string();
        };
    };
    auto text = [](std::string Options::*field) {
        return [field](Options& o, const std::string& v) {
            o.*field = v;
            return std::string();
        };
    };
    static const std::vector<OptionDef> list = {
        {"--headless", "", "", "no window, no audio device; without --data-dir the run keeps\n"
                               "its settings in a fresh temporary folder", flag(&Options::headless)},
        {"--scene", "", "NAME|INDEX", "start in this scene",
         [](Options& o, const std::string& v) { o.scene = v; return std::string(); }},
        {"--seed", "", "N", "seed of the run (default 1)",
         [](Options& o, const std::string& v) {
             uint64_t n;
             if (!parseUnsigned(v, n)) return notWhole("--seed", v);
             o.seed = n;
             return std::string();
         }},
        {"--data-dir", "", "DIR", "where settings, services and records live", text(&Options::dataDir)},
        {"--seconds", "", "S", "stop after S seconds of simulated time (at most 1000000)",
         [](Options& o, const std::string& v) { return parseDuration("--seconds", v, o.seconds); }},
        {"--frames", "", "N", "stop after N ticks (at most 60000000)",
         [](Options& o, const std::string& v) {
             uint64_t n;
             // Tested apart from the parse so that a number too big for 64 bits, such as
             // 99999999999999999999, is reported as over the limit and not as something other than
             // a whole number.
             if (!isDigits(v)) return notWhole("--frames", v);
             if (!parseUnsigned(v, n) || n > kMaxTicks) return tooLong("--frames", v, "ticks", double(kMaxTicks));
             o.frames = int64_t(n);
             return std::string();
         }},
        {"--script", "", "FILE", "play the input commands in FILE (at most 1 MB,\n"
                                 "lines of at most 64 KB)", text(&Options::script)},
        {"--dump", "", "", "print the state as one JSON line at the end", flag(&Options::dump)},
        {"--screenshot", "", "FILE.png", "write a picture of the screen (at the end, or at --at);\n"
                                         "needs no display: without one the run has no window",
         [](Options& o, const std::string& v) {
             // The size test asks for at least one character before ".png", and keeps size - 4
             // from wrapping on a short value. The match is case-sensitive, so "a.PNG" is refused.
             if (v.size() < 5 || v.compare(v.size() - 4, 4, ".png") != 0)
                 return "--screenshot: '" + excerpt(v) + "' must be a .png file";
             o.screenshot = v;
             return std::string();
         }},
        {"--at", "", "S", "when to take the screenshot, in seconds; without\n"
                          "--seconds/--frames the run ends after the shot",
         [](Options& o, const std::string& v) { return parseDuration("--at", v, o.at); }},
        {"--record", "", "FILE", "write every tick's input to FILE", text(&Options::record)},
        {"--replay", "", "FILE", "play back input written by --record (at most 8 MB,\n"
                                 "lines of at most 64 KB); the saves are not touched", text(&Options::replay)},
        {"--debug", "", "", "show the debug panel of the story battle", flag(&Options::debug)},
        {"--font", "", "FILE", "the TrueType font to draw text with", text(&Options::font)},
        {"--ads", "", "none|intermission", "the rewarded-video provider",
         [](Options& o, const std::string& v) {
             if (v != "none" && v != "intermission")
                 return "--ads: '" + excerpt(v) + "' is not one of none, intermission";
             o.ads = v;
             return std::string();
         }},
        {"--renderer", "", "NAME", "how the window draws: auto (software when the only\n"
                                   "OpenGL is a software one), gl or software",
         [](Options& o, const std::string& v) {
             if (v != "auto" && v != "gl" && v != "software")
                 return "--renderer: '" + excerpt(v) + "' is not one of auto, gl, software";
             o.renderer = v;
             return std::string();
         }},
        {"--scale", "", "N", "window scale (whole number)",
         [](Options& o, const std::string& v) {
             uint64_t n;
             if (!parseUnsigned(v, n) || n < 1 || n > 16)
                 return "--scale: '" + excerpt(v) + "' is not a whole number from 1 to 16";
             o.scale = int(n);
             return std::string();
         }},
        {"--fullscreen", "", "", "start in fullscreen", flag(&Options::fullscreen)},
        {"--version", "", "", "the version and build, then exit", flag(&Options::version)},
        {"--help", "-h", "", "this list of options, then exit", flag(&Options::help)},
    };
    return list;
}

// The lines of a help text, split at '\n'.
std::vector<std::string> helpLines(const char* help) {
    // Starts with one empty line so that lines.back() is valid from the first character, and even
    // an empty help gives a line.
    std::vector<std::string> lines(1);
    for (const char* c = help; *c; ++c) {
        if (*c == '\n') lines.emplace_back();
        else lines.back() += *c;
    }
    return lines;
}

// "--name VALUE" or "-h, --help".
std::string synopsis(const OptionDef& d) {
    std::string s = *d.shortName ? std::string(d.shortName) + ", " + d.name : std::string(d.name);
    if (d.takesValue()) s += std::string(" ") + d.value;
    return s;
}

// manPage() takes entries 1 and 2 by index for its exit status section, so their places must stay;
// usage() prints them all.
constexpr const char* kTrailer[] = {
    "Script waits take the same limits as --seconds and --frames.",
    "Exit codes: 0 ran to the end, 2 bad options or script, 1 anything else",
    "(a run with a window and no display is one: use --headless there)."};

}  // namespace

// Rounds to the nearest tick: 2.5 s is 150 ticks, and 0.01 s is 0.6, so 1. The cast needs a value
// that is not negative, which holds for the command line because parseSeconds() refuses a sign.
uint64_t ticksFor(double seconds) { return uint64_t(std::llround(seconds * kTicksPerSecond)); }

bool notReadableAsFile(const std::string& path) {
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    // A path that does not exist gives false, as does a failed status call, so the error is left
    // to whoever opens the file.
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
    // s[cut] is the first byte to go. If a two-byte character fills bytes 59 and 60, s[60] is a
    // continuation byte, so cut moves to 59 and the whole character is left out.
    size_t cut = kShown;
    // Never split a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut) + "... (" + std::to_string(s.size()) + " bytes)";
}

std::optional<uint64_t> Options::stopTick() const {
    std::optional<uint64_t> t;
    if (seconds) t = ticksFor(*seconds);
    // The smaller wins: --seconds 2 gives 120 ticks, so --frames 100 stops the run at 100. With
    // neither option the result stays unset.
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
            // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b".
            if (size_t eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        } else if (arg.size() < 2 || arg[0] != '-') {
            // A shared run opened by name: "heartbox run.hbr".
            const bool shared = arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".hbr") == 0;
            if (!shared) return fail("unexpected argument '" + excerpt(arg) + "'");
            if (!r.options.replay.empty()) return fail("only one replay can be played at a time");
            r.options.replay = arg;
            continue;
        }
        const OptionDef* def = nullptr;
        // Empty short names cannot match, because arguments under two characters have already been
        // handled above.
        for (const OptionDef& s : optionDefs())
            if (arg == s.name || arg == s.shortName) def = &s;
        if (!def) return fail("unknown option " + excerpt(arg));
        std::string value;
        if (def->takesValue()) {
            // A separate value is consumed with ++i. One that starts with "--" is taken for the
            // next option, so such a value must be joined with '='; a single dash, as in "-x", is
            // accepted as a value.
            if (inlineValue) value = *inlineValue;
            else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
            else return fail(arg + " needs a value");
            // Catches "--font=" and an empty argument, so an apply function never sees an empty
            // value for an option that takes one.
            if (value.empty()) return fail(arg + " needs a value");
        } else if (inlineValue) {
            return fail(arg + " takes no value");
        }
        // Rows are applied as they come, so when an option is repeated the last value stays.
        if (std::string problem = def->apply(r.options, value); !problem.empty()) return fail(problem);
    }
    const Options& o = r.options;
    // Help and version skip the rules between options, so "--help --at 1" goes through without a
    // screenshot file. A bad value has already failed in the loop.
    if (o.help || o.version) return r;
    if (o.at && o.screenshot.empty()) return fail("--at needs --screenshot FILE.png");
    if (!o.replay.empty() && !o.script.empty()) return fail("--replay and --script cannot be used together");
    // A replay only plays back the same run with the seed and scene it was recorded with.
    if (!o.replay.empty() && o.seed)
        return fail("--replay and --seed cannot be used together (the replay's header holds its seed)");
    if (!o.replay.empty() && o.scene)
        return fail("--replay and --scene cannot be used together (the replay's header holds its scene)");
    // Compared in ticks, and equality passes: --at 2 with --frames 120 gives 120 and 120, a shot
    // on the stopping tick.
    if (auto shot = o.shotTick(), stop = o.stopTick(); shot && stop && *shot > *stop)
        return fail("--at is later than the end of the run set by --seconds/--frames");
    return r;
}

static_assert(kMaxScriptBytes == size_t(1) << 20 && kMaxReplayBytes == size_t(8) << 20 &&
                  kMaxLineBytes == size_t(64) << 10,
              "the help states the caps on scripts and replays");

std::string usage() {
    std::string out = "usage: heartbox [options] [FILE.hbr]\n"
                      "  FILE.hbr                  watch a shared run (made by the game's Replays panel)\n";
    // Width of the left column, which the hand-padded FILE.hbr line above must match.
    constexpr size_t kColumn = 28;
    for (const OptionDef& d : optionDefs()) {
        std::string head = "  " + synopsis(d);
        bool first = true;
        for (const std::string& line : helpLines(d.help)) {
            std::string left = first ? head : std::string();
            // At least two spaces must separate the columns, so a left part over 26 characters
            // gets its own line, which also keeps the subtraction below from wrapping. "  --ads
            // none|intermission" has 25 and is padded by 3.
            if (left.size() + 2 > kColumn) {
                out += left + "\n";
                left.clear();
            }
            out += left + std::string(kColumn - left.size(), ' ') + line + "\n";
            first = false;
        }
    }
    for (const char* line : kTrailer) out += std::string(line) + "\n";
    return out;
}

namespace {

// Text for roff: a backslash is written as \e, a leading dot or quote escaped,
// and option dashes as \- so they copy and search as plain minus signs.
std::string roff(const std::string& s) {
    std::string out;
    // Only the start of the whole text gets the leading-dot escape, so s must be free of line
    // breaks; manPage() joins the help lines first.
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else if (i == 0 && (c == '.' || c == '\'')) out += "\\&" + std::string(1, c);
        else out += c;
    }
    return out;
}

}  // namespace

std::string manPage(const std::string& version) {
    std::string out;
    out += ".TH HEARTBOX 6 \"\" \"heartbox " + roff(version) + "\" \"Games\"\n";
    out += ".SH NAME\nheartbox \\- steer a small heart through waves of projectiles\n";
    out += ".SH SYNOPSIS\n.B heartbox\n[\\fIoptions\\fR] [\\fIFILE.hbr\\fR]\n";
    out += ".SH DESCRIPTION\n"
           "An action game: a heart inside a battle box dodges scripted attacks, in a story battle\n"
           "against two bosses, a timed arena and a wave arena. Every text is in Russian and English.\n"
           ".PP\n"
           "Play with the mouse, the keyboard (arrows or WASD move, Z or Enter confirm, X or Esc back,\n"
           "F11 fullscreen, F12 screenshot) or a gamepad.\n"
           ".PP\n"
           "Every run is kept in the replays folder beside the saves; Records, Replays watches or\n"
           "exports one. A shared \\fIFILE.hbr\\fR given by name plays that run.\n";
    out += ".SH OPTIONS\n";
    for (const OptionDef& d : optionDefs()) {
        const std::string names = roff(*d.shortName ? std::string(d.shortName) + ", " + d.name : std::string(d.name));
        // .BI sets its arguments in bold and italic by turns, and the space inside the first
        // quotes keeps the name apart from its value.
        if (d.takesValue()) out += ".TP\n.BI \"" + names + " \" \"" + roff(d.value) + "\"\n";
        else out += ".TP\n.B " + names + "\n";
        // The line breaks of the help are made for the terminal's column; here they become spaces,
        // and roff fills the paragraph itself.
        std::string text;
        for (const std::string& line : helpLines(d.help)) text += (text.empty() ? "" : " ") + line;
        out += roff(text) + "\n";
    }
    out += ".SH EXIT STATUS\n";
    out += roff(std::string(kTrailer[1]) + " " + kTrailer[2]) + "\n";
    out += ".SH FILES\n.TP\n.I ~/.local/share/heartbox/heartbox/\n"
           "settings, records and trophies (settings.json, services.json), screenshots/ and an optional\n"
           "gamecontrollerdb.txt of extra gamepad mappings; $XDG_DATA_HOME/heartbox/heartbox/ when\n"
           "XDG_DATA_HOME is set.\n";
    return out;
}

}  // namespace app

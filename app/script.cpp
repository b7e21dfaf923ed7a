/*
 * Turns the text of an input script into a list of commands, one for each line that is not blank
 * or only a comment. The loader reads at most a capped number of bytes and hands them to the
 * parser, which strips the comment, splits the line into words and lets the first word choose
 * which checks apply. Numbers are checked for form and range before they are narrowed or turned
 * into ticks. The first problem ends the parse with a message in the error string, and the output
 * then still holds the commands accepted before it, so it is only meaningful after success.
 */
#include "app/script.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/options.h"

namespace app {

namespace {

// Counting '\r' as a blank lets files with CRLF line ends parse, since getline removes only the
// '\n'.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// '#' starts a comment at the line start or after a blank, so values may hold one.
std::string stripComment(const std::string& line) {
    // "click Door#2 # note" is cut to "click Door#2 ": the first '#' follows a digit and stays,
    // the second follows a blank.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || isSpace(line[i - 1]))) return line.substr(0, i);
    return line;
}

std::string limitText(double v) {
    char buf[32];
    // Whole limits go through %.0f because %g would print 1000000 as 1e+06 in a message.
    std::snprintf(buf, sizeof buf, v == std::floor(v) ? "%.0f" : "%g", v);
    return buf;
}

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) ++a;
    while (b > a && isSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        size_t j = i;
        while (j < s.size() && !isSpace(s[j])) ++j;
        // Blanks at the end of the text leave j equal to i, so no empty word is added.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The text after the first `n` words.
std::string restAfter(const std::string& s, int n) {
    size_t i = 0;
    for (int k = 0; k < n; ++k) {
        while (i < s.size() && isSpace(s[i])) ++i;
        while (i < s.size() && !isSpace(s[i])) ++i;
    }
    // Blanks inside the rest are kept as written, which joining the split words again would lose.
    return trim(s.substr(i));
}

bool parseCoord(const std::string& s, double& out) {
    // This filter keeps out forms strtod would take, such as "inf", "nan", "0x10" and "1e3".
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+') return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // "1-2" passes the filter, but strtod stops at the second sign, so the end check refuses it.
    // An empty string stops at its own terminator and needs its own test; a digit string too long
    // for a double becomes infinite and fails the last one.
    if (s.empty() || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseInt(const std::string& s, int& out) {
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    // Refuses both an empty string and a sign with no digits.
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    // strtoll clamps on overflow, so a value too large for it still lands outside the int range
    // and is refused below.
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v < INT_MIN || v > INT_MAX || s.size() > 12) return false;
    out = int(v);
    return true;
}

// Signs and exponents are refused. Without `whole`, "5." and ".5" pass, while "." has no digit and
// "1.2.3" has too many dots.
bool parseNonNegative(const std::string& s, double& out, bool whole) {
    int digits = 0, dots = 0;
    for (char c : s) {
        if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
        else if (c == '.' && !whole) ++dots;
        else return false;
    }
    if (digits == 0 || dots > 1) return false;
    out = std::strtod(s.c_str(), nullptr);
    return std::isfinite(out);
}

}  // namespace

bool parseScript(const std::string& text, const std::string& file, Script& out, std::string& err) {
    out.file = file;
    out.commands.clear();
    std::string raw;
    int lineNo = 0;
    bool timeMoved = false;
    auto fail = [&](const std::string& msg) {
        err = file + ":" + std::to_string(lineNo) + ": " + msg;
        return false;
    };
    // Tested before any line is read, so this message names the file without a line number.
    if (text.size() > kMaxScriptBytes) {
        err = file + ": larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB, the most a script may be";
        return false;
    }
    // At most one command a line: reserved once, so the list never grows past it.
    out.commands.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    std::istringstream in(text);
    while (std::getline(in, raw)) {
        ++lineNo;
        // The raw line is measured, so a long comment counts towards the limit too.
        if (raw.size() > kMaxLineBytes)
            return fail("line longer than " + std::to_string(kMaxLineBytes >> 10) + " KB, the most a script line may be");
        std::string line = trim(stripComment(raw));
        if (line.empty()) continue;
        std::vector<std::string> w = words(line);
        const std::string& cmd = w[0];
        size_t argc = w.size() - 1;
        ScriptCommand c;
        c.line = lineNo;
        // Writes the error itself, so a caller only has to return false.
        auto wantArgs = [&](size_t n, const char* what) {
            if (argc == n) return true;
            fail(cmd + " takes " + what);
            return false;
        };
        // Pointer positions far off the screen and stick axes past full tilt mean nothing
        // to the game and would overflow its arithmetic.
        auto coords = [&](size_t first, double limit) {
            // Reads two words starting at `first`; callers must have checked the argument count,
            // or w[k] would run past the end.
            for (size_t k = first; k < first + 2; ++k) {
                double v;
                if (!parseCoord(w[k], v)) return fail("'" + excerpt(w[k]) + "' is not a number");
                // Compared as a double, before the value is narrowed to float.
                if (std::fabs(v) > limit)
                    return fail("'" + excerpt(w[k]) + "' is out of range (" + cmd + " takes -" +
                                limitText(limit) + " to " + limitText(limit) + ")");
                (k == first ? c.x : c.y) = float(v);
            }
            return true;
        };
        if (cmd == "pref") {
            if (argc < 3) return fail("pref takes a type (int or str), a key and a value");
            // Only wait and frames set this flag, even with a zero length; a pref after a tap or a
            // key is still accepted.
            if (timeMoved) return fail("pref must come before the first wait or frames");
            c.name = w[2];
            if (w[1] == "int") {
                if (argc != 3) return fail("pref int takes a key and one whole number");
                if (!parseInt(w[3], c.value))
                    return fail("'" + excerpt(w[3]) + "' is not a whole number from " + std::to_string(INT_MIN) +
                                " to " + std::to_string(INT_MAX));
                c.kind = ScriptCommand::PrefInt;
            } else if (w[1] == "str") {
                c.kind = ScriptCommand::PrefStr;
                // Skips "pref", "str" and the key, so "pref str name Ann Lee" stores "Ann Lee".
                c.text = restAfter(line, 3);
            } else {
                return fail("pref type '" + excerpt(w[1]) + "' is not int or str");
            }
        } else if (cmd == "wait") {
            if (!wantArgs(1, "one argument (seconds)")) return false;
            double s;
            if (!parseNonNegative(w[1], s, false)) return fail("'" + excerpt(w[1]) + "' is not a number of seconds");
            // The limit is applied before ticksFor, so the conversion never sees a larger number.
            if (s > kMaxSeconds)
                return fail("'" + excerpt(w[1]) + "' is over the limit of " + limitText(kMaxSeconds) + " seconds");
            c.kind = ScriptCommand::Wait;
            c.ticks = ticksFor(s);
            timeMoved = true;
        } else if (cmd == "frames") {
            if (!wantArgs(1, "one argument (ticks)")) return false;
            double n;
            if (!parseNonNegative(w[1], n, true)) return fail("'" + excerpt(w[1]) + "' is not a whole number");
            // Must come before the cast below: converting a double that does not fit uint64_t is
            // undefined.
            if (n > double(kMaxTicks))
                return fail("'" + excerpt(w[1]) + "' is over the limit of " + limitText(double(kMaxTicks)) + " ticks");
            c.kind = ScriptCommand::Frames;
            c.ticks = uint64_t(n);
            timeMoved = true;
        } else if (cmd == "tap") {
            if (argc == 0) {
                c.kind = ScriptCommand::Tap;
            } else {
                if (argc != 2) return fail("tap takes no argument or X Y");
                if (!coords(1, kMaxPointer)) return false;
                c.kind = ScriptCommand::TapAt;
            }
        } else if (cmd == "down" || cmd == "up" || cmd == "move" || cmd == "stick") {
            if (!wantArgs(2, "two arguments (X Y)")) return false;
            if (!coords(1, cmd == "stick" ? kMaxStick : kMaxPointer)) return false;
            c.kind = cmd == "down"   ? ScriptCommand::Down
                     : cmd == "up"   ? ScriptCommand::Up
                     : cmd == "move" ? ScriptCommand::Move
                                     : ScriptCommand::Stick;
        } else if (cmd == "click") {
            if (argc == 0) return fail("click takes an object name");
            c.kind = ScriptCommand::Click;
            // Takes the whole rest of the line, so object names may contain spaces.
            c.name = restAfter(line, 1);
        } else if (cmd == "key") {
            if (!wantArgs(1, "one argument (a key name)")) return false;
            std::string name = w[1];
            // Key names match in any letter case; the error message still quotes the word as
            // typed.
            for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            c.key = eng::keyFromName(name);
            if (c.key == eng::Key::None) return fail("unknown key '" + excerpt(w[1]) + "'");
            c.kind = ScriptCommand::Key;
        } else if (cmd == "dump") {
            if (!wantArgs(0, "no argument")) return false;
            c.kind = ScriptCommand::Dump;
        } else if (cmd == "stay") {
            if (!wantArgs(0, "no argument")) return false;
            c.kind = ScriptCommand::Stay;
        } else {
            return fail("unknown command '" + excerpt(cmd) + "'");
        }
        out.commands.push_back(std::move(c));
    }
    return true;
}

bool loadScript(const std::string& path, Script& out, std::string& err) {
    if (notReadableAsFile(path)) {
        err = path + ": not a regular file, cannot read it as a script";
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        err = path + ": cannot read the script";
        return false;
    }
    // Read one byte past the cap at most, so a huge file costs nothing to refuse.
    std::string text(kMaxScriptBytes + 1, '\0');
    f.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer ends the read early, which is the normal case; gcount gives
    // the real length. A file over the cap keeps its one extra byte, and that is what makes
    // parseScript refuse it.
    text.resize(size_t(f.gcount()));
    return parseScript(text, path, out, err);
}

}  // namespace app

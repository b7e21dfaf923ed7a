/*
 * Turns sprite text into 32-bit pixels and loads whole folders of such files. The parser walks the
 * text once, line by line, moving between header, palette and grid states. Rows are checked
 * against the palette as they arrive, so a character must be defined before the grid uses it, and
 * pixels are built only once the last line has passed. Parse errors travel back in the result; the
 * folder loader logs them and goes on to the next file.
 */
#include "engine/spritegrid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <vector>

#include "engine/log.h"

namespace eng {

namespace {

std::string trimRight(const std::string& s) {
    // The '\r' matters because loadSpriteGridFile reads in binary mode, so CRLF line ends reach
    // the parser. Left in place, it would count as an undefined character at the end of a grid
    // row.
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r')) --n;
    return s.substr(0, n);
}

std::string trimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

std::vector<std::string> words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Takes the whole word or fails: "1.5x" is refused because the parse must stop at the word's end.
// Neither branch follows the user's locale, so the decimal separator is a point. On failure `out`
// is left as it was.
bool parseNumber(const std::string& s, float& out) {
    double v = 0;
#if defined(__cpp_lib_to_chars)
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
#else
    // A C++ library without from_chars for floats: the same strict form (no
    // sign '+', no spaces, the whole word) read in the classic locale.
    if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> v;
    if (in.fail() || in.peek() != std::istringstream::traits_type::eof()) return false;
#endif
    out = float(v);
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool parseColour(const std::string& s, uint32_t& out) {
    if (s == "transparent") { out = 0; return true; }
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        int d = hexDigit(s[i]);
        if (d < 0) return false;
        v = (v << 4) | uint32_t(d);
    }
    // "#d01818" gathers to 0xd01818 and becomes 0xd01818ff: red is the top byte, alpha the low
    // one, opaque when not given. The eight digits of the longer form fill the 32 bits exactly.
    out = s.size() == 7 ? (v << 8) | 0xffu : v;
    return true;
}

std::string quoted(char c) {
    if (c >= 0x20 && c < 0x7f) return std::string("'") + c + "'";
    char buf[16];
    // Without the cast a negative char would widen to a number with leading ff digits. A tab
    // prints as "byte 0x09".
    std::snprintf(buf, sizeof buf, "byte 0x%02x", unsigned(static_cast<unsigned char>(c)));
    return buf;
}

}  // namespace

SpriteGridResult parseSpriteGrid(const std::string& text, const std::string& name) {
    SpriteGridResult res;
    res.sprite.name = name;
    auto fail = [&](int line, const std::string& what) {
        res.ok = false;
        res.errorLine = line;
        res.error = line > 0 ? "line " + std::to_string(line) + ": " + what : what;
        return res;
    };

    enum class Section { Header, Palette, Grid } section = Section::Header;
    uint32_t palette[256] = {};
    // Kept apart from the colours because 0 is a legal one: "transparent" stores 0, the same value
    // as an entry that was never set.
    bool defined[256] = {};
    std::vector<std::string> rows;
    int gridLine = 0;
    bool gridEnded = false;  // a blank line was seen after some rows
    int blankLine = 0;

    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trimRight(raw);
        // Outside the grid a comment may be indented. Inside it only a '#' in the first column
        // counts, since leading blanks belong to the row there and are then refused as undefined
        // characters.
        if (!line.empty() && trimLeft(line)[0] == '#' && section != Section::Grid) continue;
        if (section == Section::Grid) {
            if (!line.empty() && line[0] == '#') continue;
            if (line.empty()) {
                // Only remembered here. Blank lines before the first row or after the last are
                // fine; the first blank one after a row becomes the reported error when another
                // row follows.
                if (!rows.empty() && !gridEnded) { gridEnded = true; blankLine = lineNo; }
                continue;
            }
            if (gridEnded) return fail(blankLine, "blank line inside the grid");
            if (!rows.empty() && line.size() != rows[0].size())
                return fail(lineNo, "row is " + std::to_string(line.size()) +
                                        " wide, the first row is " +
                                        std::to_string(rows[0].size()));
            for (char c : line) {
                if (!defined[static_cast<unsigned char>(c)])
                    return fail(lineNo, "unknown grid character " + quoted(c));
            }
            rows.push_back(line);
            continue;
        }
        line = trimLeft(line);
        if (line.empty()) continue;
        std::vector<std::string> w = words(line);
        // A keyword switches section only when it stands alone, so "grid 3" is read as a directive
        // or a palette entry and fails there.
        if (w[0] == "palette" && w.size() == 1) { section = Section::Palette; continue; }
        if (w[0] == "grid" && w.size() == 1) { section = Section::Grid; gridLine = lineNo; continue; }
        if (section == Section::Header) {
            if (w[0] == "ppu") {
                float v = 0;
                // parseNumber has already narrowed the value to float, so 1e-60 arrives as 0 and
                // is refused. Writing the test as !(v > 0) also turns away NaN.
                if (w.size() != 2 || !parseNumber(w[1], v) || !(v > 0))
                    return fail(lineNo, "ppu needs one positive number");
                res.sprite.ppu = v;
            } else if (w[0] == "pivot") {
                Vec2 p;
                if (w.size() != 3 || !parseNumber(w[1], p.x) || !parseNumber(w[2], p.y))
                    return fail(lineNo, "pivot needs two numbers");
                res.sprite.pivot = p;
            } else {
                return fail(lineNo, "unknown directive '" + w[0] + "'");
            }
            continue;
        }
        // Palette entry: one character, then a colour.
        if (w.size() != 2 || w[0].size() != 1)
            return fail(lineNo, "palette entry must be '<char> <colour>'");
        // A UTF-8 character outside ASCII takes several bytes and has already failed the
        // one-character test above.
        unsigned char c = static_cast<unsigned char>(w[0][0]);
        if (c < 0x21 || c >= 0x7f || c == '#')
            return fail(lineNo, "palette character " + quoted(char(c)) + " is not allowed");
        if (defined[c]) return fail(lineNo, "palette character " + quoted(char(c)) + " defined twice");
        uint32_t colour = 0;
        if (!parseColour(w[1], colour))
            return fail(lineNo, "bad colour '" + w[1] + "' (use #RRGGBB, #RRGGBBAA or transparent)");
        palette[c] = colour;
        defined[c] = true;
    }

    if (section != Section::Grid) return fail(0, "no grid section");
    if (rows.empty()) return fail(gridLine, "the grid is empty");

    res.sprite.w = int(rows[0].size());
    res.sprite.h = int(rows.size());
    res.sprite.rgba.reserve(size_t(res.sprite.w) * size_t(res.sprite.h));
    // Rows go in from top to bottom, so the first pixel is the top left one. The characters were
    // checked while reading, so the lookup needs no test.
    for (const std::string& r : rows)
        for (char c : r) res.sprite.rgba.push_back(palette[static_cast<unsigned char>(c)]);
    res.ok = true;
    return res;
}

SpriteGridResult loadSpriteGridFile(const std::string& path) {
    std::filesystem::path p(path);
    std::ifstream f(p, std::ios::binary);
    if (!f) {
        SpriteGridResult r;
        r.sprite.name = p.stem().string();
        r.error = "cannot read the file";
        return r;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return parseSpriteGrid(ss.str(), p.stem().string());
}

SpriteDirReport loadSpriteDir(const std::string& dir) {
    SpriteDirReport rep;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        logLine("sprites: no directory " + dir);
        return rep;
    }
    std::vector<fs::path> files;
    // The error_code overloads report failures without throwing. A listing that breaks off still
    // leaves the files found so far to be loaded.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".txt" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the registration order the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        SpriteGridResult r = loadSpriteGridFile(f.string());
        if (!r.ok) {
            logLine("sprites: skipped " + f.filename().string() + ": " + r.error);
            ++rep.failed;
            continue;
        }
        assets().addSprite(std::move(r.sprite));
        ++rep.loaded;
    }
    return rep;
}

}  // namespace eng

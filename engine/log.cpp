/*
 * Keeps a bounded in-memory log shared by the whole program and optionally echoes it to stderr.
 * Each line is escaped before it is stored, so the kept lines and the echoed ones are the same
 * text.
 */
#include "engine/log.h"

#include <cstdio>

namespace eng {

Log& debugLog() {
    // Built on first call, so code running during static initialisation can log too.
    static Log l;
    return l;
}

std::string printable(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    auto escape = [&out](unsigned char c) {
        static const char* kHex = "0123456789abcdef";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) escape(c);
            else out += char(c);
            ++i;
            continue;
        }
        // The length of a well-formed UTF-8 sequence starting here, or 0.
        size_t n = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
        // The length test keeps the lookahead inside the string; a sequence cut off by the end
        // counts as invalid.
        if (n && i + n <= s.size()) {
            for (size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) n = 0;
        } else {
            n = 0;
        }
        if (n) {
            const auto c1 = static_cast<unsigned char>(s[i + 1]);
            // Overlong forms, surrogates, past U+10FFFF, and the C1 controls U+0080 to U+009F.
            if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 > 0x9f) || (c == 0xf0 && c1 < 0x90) ||
                (c == 0xf4 && c1 > 0x8f) || (c == 0xc2 && c1 < 0xa0))
                n = 0;
        }
        // Only the lead byte is escaped, and scanning resumes at the next one. A trailing E2 82
        // becomes \xe2\x82.
        if (!n) {
            escape(c);
            ++i;
            continue;
        }
        out.append(s, i, n);
        i += n;
    }
    return out;
}

void Log::write(const std::string& raw) {
    const std::string line = printable(raw);
    lines_.push_back(line);
    if (lines_.size() > 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
    if (echo) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace eng

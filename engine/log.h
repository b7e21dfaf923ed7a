#pragma once
// Debug log: lines go to stderr (unless muted) and are kept for tests; each
// is made printable first, as lines quote bytes from files.
#include <string>
#include <vector>

namespace eng {

class Log {
public:
    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    void clear() { lines_.clear(); }
    bool echo = true;

private:
    std::vector<std::string> lines_;
};

// `s` with every byte a terminal could act on shown as \xNN: control bytes
// (tab and line breaks too), DEL, and bytes that are not valid UTF-8 (a C1
// control byte among them). Printable text, Cyrillic included, is kept.
std::string printable(const std::string& s);

Log& debugLog();
inline void logLine(const std::string& s) { debugLog().write(s); }

}  // namespace eng

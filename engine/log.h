#pragma once
// Debug log: lines go to stderr (unless muted) and are kept for tests.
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

Log& debugLog();
inline void logLine(const std::string& s) { debugLog().write(s); }

}  // namespace eng

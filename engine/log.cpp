/*
 * Keeps log lines in one shared, bounded list and echoes them to stderr on request.
 */
#include "engine/log.h"

#include <cstdio>

namespace eng {

Log& debugLog() {
    static Log l;
    return l;
}

void Log::write(const std::string& line) {
    lines_.push_back(line);
    // The 10001st line drops the oldest 5000 at once, leaving 5001, so the costly shift is rare.
    if (lines_.size() > 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
    if (echo) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace eng

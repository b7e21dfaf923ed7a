// Any text given as a script: parses or fails with one short message naming
// the line; what parses stays within the limits the runner relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/options.h"
#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::Script s;
    std::string err;
    if (!app::parseScript(text, "fuzz.txt", s, err)) {
        if (err.rfind("fuzz.txt:", 0) != 0 || err.size() > 400) __builtin_trap();
        return 0;
    }
    for (const app::ScriptCommand& c : s.commands) {
        if (c.ticks > app::kMaxTicks) __builtin_trap();
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) __builtin_trap();
        const double limit = c.kind == app::ScriptCommand::Stick ? app::kMaxStick : app::kMaxPointer;
        if (std::fabs(c.x) > limit || std::fabs(c.y) > limit) __builtin_trap();
    }
    return 0;
}

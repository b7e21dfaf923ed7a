// Any bytes given as a replay: refused with a message, or read into ticks and
// events within the limits a run relies on; what is read records back to the
// same frames.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/options.h"
#include "app/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    app::Replay r;
    std::string err;
    if (!app::parseReplay(in, "fuzz.hbr", r, err)) {
        if (err.rfind("fuzz.hbr", 0) != 0) __builtin_trap();
        return 0;
    }
    if (r.endTick > app::kMaxTicks) __builtin_trap();
    for (const auto& [tick, events] : r.frames) {
        if (tick > r.endTick) __builtin_trap();
        for (const eng::InputEvent& e : events) {
            if (!std::isfinite(e.x) || !std::isfinite(e.y)) __builtin_trap();
            if (std::fabs(e.x) > app::kMaxPointer || std::fabs(e.y) > app::kMaxPointer) __builtin_trap();
        }
        // Written out and read again, the events are the same.
        std::vector<eng::InputEvent> again;
        if (!app::eventsFromJson(app::eventsToJson(events), again) || again.size() != events.size()) __builtin_trap();
        for (size_t i = 0; i < events.size(); ++i)
            if (again[i].type != events[i].type || again[i].key != events[i].key || again[i].x != events[i].x ||
                again[i].y != events[i].y)
                __builtin_trap();
    }
    return 0;
}

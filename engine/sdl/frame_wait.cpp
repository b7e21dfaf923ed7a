// The desktop's pace between frames, and its window.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/sdl/display.h"

namespace eng::sdl {

void endOfFrame(double sleepSeconds) {
    // Zero or less means the tick is already due.
    if (sleepSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleepSeconds));
}

bool windowResizable() { return true; }

size_t usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return size_t(std::max(1, CPU_COUNT(&set)));
    // Reached when the affinity call fails; hardware_concurrency may return 0 for unknown, hence
    // the floor of one.
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace eng::sdl

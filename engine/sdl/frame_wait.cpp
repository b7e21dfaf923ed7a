// The desktop's pace between frames, and its window.
#include <chrono>
#include <thread>

#include "engine/sdl/display.h"

namespace eng::sdl {

void endOfFrame(double sleepSeconds) {
    if (sleepSeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleepSeconds));
}

bool windowResizable() { return true; }

}  // namespace eng::sdl

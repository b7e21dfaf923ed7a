// The desktop's pace between frames, and its window.
#include <chrono>
#include <thread>

#include "engine/sdl/display.h"

namespace eng::sdl {

void endOfFrame(bool ticked) {
    if (!ticked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool windowResizable() { return true; }

}  // namespace eng::sdl

// The desktop's pace between frames.
#include <chrono>
#include <thread>

#include "engine/sdl/display.h"

namespace eng::sdl {

void endOfFrame(bool ticked) {
    if (!ticked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace eng::sdl

#pragma once
// Whether a window can be shown at all, and quiet probing of devices.
#include <string>

namespace eng::sdl {

// True when the video system reaches a real display. Without one SDL falls back
// to its offscreen driver and would run an invisible window; that counts as no
// display unless SDL_VIDEODRIVER names a driver on purpose. `why` says what is
// missing.
bool displayAvailable(std::string& why);

// Ends one pass of the live main loop. The desktop naps a millisecond when no
// tick was due; the browser hands control back until its next animation frame.
void endOfFrame(bool ticked);

// Whether the window follows the player's resizing (the desktop) or keeps the
// size it opened with while the page scales the picture (the browser).
bool windowResizable();

// The back end's last error text.
std::string lastError();

// While alive, the process's stderr goes nowhere: the audio and video libraries
// print their own noise while they probe for devices that are not there.
class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace eng::sdl

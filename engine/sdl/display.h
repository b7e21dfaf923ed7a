#pragma once
// Whether a window can be shown at all, and quiet probing of devices.
#include <cstddef>
#include <string>
#include <vector>

namespace eng::sdl {

// A window's place and size, or a display's bounds, in desktop coordinates.
struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

// True when `r` has a size and lies wholly on one of `displays`: a window kept
// from a monitor that is gone, or from a larger one, is not put back there.
bool fitsOnDisplays(const WindowRect& r, const std::vector<WindowRect>& displays);
// The bounds of the displays present now (video started).
std::vector<WindowRect> displayBounds();

// True when the video system reaches a real display. Without one SDL falls back
// to its offscreen driver and would run an invisible window; that counts as no
// display unless SDL_VIDEODRIVER names a driver on purpose. `why` says what is
// missing.
bool displayAvailable(std::string& why);

// Ends one pass of the live main loop. The desktop sleeps `sleepSeconds` (until
// the next tick is due); the browser hands control back until its next animation frame.
void endOfFrame(double sleepSeconds);

// The cores this process may draw on (taskset narrows them; the browser gives one).
size_t usableCores();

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

/*
 * Hands out the installed platform, or the back end's own while none is installed.
 */
#include "engine/platform.h"

namespace eng {

namespace {
// Returns a reference to the pointer, so setPlatform can assign through it.
Platform*& installed() {
    static Platform* p = nullptr;
    return p;
}
}  // namespace

Platform& platform() {
    Platform* p = installed();
    return p ? *p : nativePlatform();
}

void setPlatform(Platform* p) { installed() = p; }

}  // namespace eng

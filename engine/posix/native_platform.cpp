// The desktop and headless builds use the POSIX platform as it is.
#include "engine/posix/platform.h"

namespace eng {

Platform& nativePlatform() {
    static PosixPlatform p;
    return p;
}

}  // namespace eng

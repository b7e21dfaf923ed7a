// The browser's pace: the main loop gives the page back its thread after every
// frame (the build is asyncified), and goes on at the next animation frame.
// The window is the page's canvas.
#include <emscripten.h>

#include "engine/sdl/display.h"

namespace eng::sdl {

namespace {

EM_ASYNC_JS(void, nextAnimationFrame, (), {
    await new Promise(function(resolve) {
        // A hidden tab gets no animation frames; a timer keeps the game (and its saves) going.
        if (typeof requestAnimationFrame === 'function' && !(typeof document !== 'undefined' && document.hidden))
            requestAnimationFrame(function() { resolve(); });
        else
            setTimeout(resolve, 16);
    });
});

}  // namespace

void endOfFrame(double) { nextAnimationFrame(); }

// The canvas keeps its pixels; the page fits it to the window, whole and sharp.
bool windowResizable() { return false; }

// No drawing threads in the page: it runs on the browser's main thread.
size_t usableCores() { return 1; }

}  // namespace eng::sdl

/*
 * Renders a draw list once, with no window, into a memory surface and saves that surface as a PNG.
 * The painter draws through a software renderer bound to the surface, which outlives both because
 * its pixels are written last. Failures return false with the reason in err.
 */
#include <SDL_image.h>

#include "engine/sdl/backend.h"
#include "engine/sdl/painter.h"

namespace eng::sdl {

bool writeScreenshot(const DrawList& list, const std::string& fontFile, const std::string& pngPath,
                     int scale, std::string& err) {
    if (scale < 1 || scale > 16) {
        err = "Screenshot scale must be 1 to 16, not " + std::to_string(scale);
        return false;
    }
    // No SDL_Init(VIDEO): a software renderer on a plain surface needs no display.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, kLogicalW * scale, kLogicalH * scale, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (!surf) {
        err = std::string("Cannot make the screenshot surface: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    if (!r) {
        err = std::string("Cannot make the software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surf);
        return false;
    }
    bool ok = true;
    {
        // The inner block ends the painter's life before the renderer it draws with is destroyed.
        Painter painter(r, fontFile, [surf] { return surf; });
        // An empty font name is accepted; only a named font that cannot be opened is an error.
        if (!fontFile.empty() && !painter.fontOk()) {
            err = "Cannot open the font " + fontFile + ": " + TTF_GetError();
            ok = false;
        } else {
            View view;
            view.scale = float(scale);
            painter.paint(list, view);
            SDL_RenderPresent(r);
        }
    }
    SDL_DestroyRenderer(r);
    if (ok && IMG_SavePNG(surf, pngPath.c_str()) != 0) {
        err = "Cannot write " + pngPath + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(surf);
    return ok;
}

}  // namespace eng::sdl

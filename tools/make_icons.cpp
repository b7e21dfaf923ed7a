// Writes the desktop icons from the heart's pixel art: one square PNG per size
// (compressed, through SDL_image) and a scalable SVG.
//   make_icons SPRITE.txt OUT_DIR SIZE...
// writes OUT_DIR/heartbox-SIZE.png for every SIZE and OUT_DIR/heartbox.svg.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/icon.h"
#include "engine/spritegrid.h"

namespace {

bool savePng(const eng::SpriteAsset& img, const std::string& path) {
    // 0xRRGGBBAA in memory order as a 32-bit value: SDL's RGBA8888.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(img.rgba.data()), img.w, img.h, 32,
                                                           img.w * 4, SDL_PIXELFORMAT_RGBA8888);
    if (!surf) return false;
    bool ok = IMG_SavePNG(surf, path.c_str()) == 0;
    SDL_FreeSurface(surf);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons SPRITE.txt OUT_DIR SIZE...\n");
        return 2;
    }
    eng::SpriteGridResult r = eng::loadSpriteGridFile(argv[1]);
    if (!r.ok) {
        std::fprintf(stderr, "%s: %s\n", argv[1], r.error.c_str());
        return 1;
    }
    const std::string dir = argv[2];
    for (int i = 3; i < argc; ++i) {
        eng::SpriteAsset img = eng::iconImage(r.sprite, std::atoi(argv[i]));
        if (img.w == 0) {
            std::fprintf(stderr, "bad icon size %s\n", argv[i]);
            return 2;
        }
        std::string path = dir + "/heartbox-" + argv[i] + ".png";
        if (!savePng(img, path)) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), SDL_GetError());
            return 1;
        }
    }
    const std::string svg = dir + "/heartbox.svg";
    std::ofstream out(svg, std::ios::binary);
    out << eng::iconSvg(r.sprite);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", svg.c_str());
        return 1;
    }
    return 0;
}

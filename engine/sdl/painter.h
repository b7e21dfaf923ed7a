#pragma once
// Paints a DrawList through an SDL_Renderer. The window and the offscreen
// screenshot share it, so both show exactly the same picture.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/render.h"
#include "engine/sdl/backend.h"

namespace eng::sdl {

// Where the logical screen lands in the output, in output pixels.
struct View {
    float scale = 1;
    float x = 0, y = 0;  // output pixel of the logical top-left corner

    SDL_FPoint toPixel(Vec2 p) const { return {x + p.x * scale, y + (kLogicalH - p.y) * scale}; }
    Vec2 toLogical(float px, float py) const {
        return {(px - x) / scale, kLogicalH - (py - y) / scale};
    }
    SDL_Rect rect() const;
};

// The largest whole-number scale that fits, centred; a fraction only when even
// scale 1 does not fit, so a tiny window still shows everything.
View letterbox(int outW, int outH);

class Painter {
public:
    // An empty or unreadable font file leaves text out of the picture.
    Painter(SDL_Renderer* r, const std::string& fontFile);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool fontOk() const { return fontOk_; }
    // Clears the whole output to black, the view to the list's clear colour,
    // and draws the items in order clipped to the view.
    void paint(const DrawList& list, const View& view);
    // The renderer lost its textures (device reset): upload again on demand.
    void dropTextures();
    // Texts rendered so far (a text is rendered once, then drawn from the cache).
    int textRenders() const { return textRenders_; }

private:
    struct SpriteTex {
        SDL_Texture* tex = nullptr;
        const void* pixels = nullptr;  // detects a sprite replaced under the same id
        int w = 0, h = 0;
    };
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::list<std::string>::iterator age;
    };

    SDL_Texture* spriteTexture(SpriteId id);
    TTF_Font* font(int pixelSize);
    const TextTex* textTexture(const std::string& text, int pixelSize, int wrapPx, int halign);
    void drawQuad(const DrawItem& it, const View& v);
    void drawText(const DrawItem& it, const View& v);
    void drawOutline(const DrawItem& it, const View& v);

    SDL_Renderer* r_;
    std::string fontFile_;
    bool software_ = false;
    bool ttf_ = false, fontOk_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<SpriteId, SpriteTex> sprites_;
    std::unordered_map<std::string, TextTex> texts_;
    std::list<std::string> textAge_;  // most recently used first; failed texts too
    int textRenders_ = 0;
};

}  // namespace eng::sdl

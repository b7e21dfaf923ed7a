#pragma once
// Paints a DrawList through an SDL_Renderer. The window and the offscreen
// screenshot share it, so both show exactly the same picture.
#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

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
    // `target`, for a software renderer, returns the surface it draws into
    // (the window's may change when the window is resized): sprites are then
    // drawn straight into its pixels, which SDL's own software path does one
    // slow rotated copy at a time.
    using Target = std::function<SDL_Surface*()>;
    Painter(SDL_Renderer* r, const std::string& fontFile, Target target = {});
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
    // Whether turned sprites may use the wider vector paths this processor has
    // (on by default). Off, every painter draws with the two-lane and four-wide
    // paths alone; the picture must be the same (tests compare the two). Not
    // to be changed while a painter draws.
    static void allowWideVectors(bool on);

    // What the drawing loops in painter.cpp work on.
    // A sprite's pixels for drawing straight into a surface: 0xAARRGGBB with a
    // one-texel border copying the edge, rows a power of two apart (a shift, not
    // a multiply, finds a texel).
    struct SoftTex {
        const void* pixels = nullptr;  // detects a sprite replaced under the same id
        int w = 0, h = 0;
        int shift = 0;  // rows are 1 << shift texels apart, at least w + 2
        bool stencil = false;  // every texel fully clear or fully opaque
        bool argb = false;     // a texture of SDL's ARGB8888 (a text), not a sprite's RGBA8888
        // The texels [x0, x1) x [y0, y1) hold every texel not fully clear (none when empty).
        int seenX0 = 0, seenY0 = 0, seenX1 = 0, seenY1 = 0;
        std::vector<Uint32> px;
    };

    // A sprite ready to be drawn into the target, and the rows it covers.
    struct Blit {
        const SoftTex* tex;
        const DrawItem* item;
        SDL_Color color;
        int y0, y1;
        // Upright: a copy of `src` scaled into `dst` and flipped, placed and
        // sampled as the software renderer's own copy does.
        bool upright;
        SDL_Rect src, dst;
        bool flipX, flipY;
        // Otherwise a parallelogram in output pixels (corner p0, edges e1 and
        // e3), sampled at each pixel's centre.
        SDL_FPoint p0;
        double e1x, e1y, e3x, e3y, det;
    };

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
        SoftTex soft;  // its pixels for a software target (empty otherwise)
    };

    SDL_Texture* spriteTexture(SpriteId id);
    const SoftTex* softTexture(SpriteId id);
    TTF_Font* font(int pixelSize);
    const TextTex* textTexture(const std::string& text, int pixelSize, int wrapPx, int halign);
    void drawQuad(const DrawItem& it, const View& v);
    // Accelerated renderers: consecutive sprites of one texture go out as one
    // geometry call.
    bool batchQuad(const DrawItem& it, const View& v);
    void flushBatch();
    // Software renderer with a known target: false when this item cannot be drawn
    // there. Sprites are gathered and drawn together by runBlits(), before anything
    // else that comes after them in the list.
    bool blitQuad(const DrawItem& it, const View& v);
    void runBlits();
    void drawText(const DrawItem& it, const View& v);
    // Software target: a text is an upright copy of its pixels, gathered with
    // the sprites. False when it must go through the renderer.
    bool blitText(const DrawItem& it, const View& v);
    // Where a text lands in output pixels; nullptr when there is nothing to draw.
    const TextTex* placeText(const DrawItem& it, const View& v, SDL_Color& c, SDL_Rect& dst);
    void drawOutline(const DrawItem& it, const View& v);
    // Solid rectangles: straight into the software target when there is one
    // (SDL's own blended fill divides per channel per pixel), else through the
    // renderer. Both give the same pixels.
    void fillRects(const SDL_FRect* rects, int count, SDL_Color c);

    SDL_Renderer* r_;
    std::string fontFile_;
    Target target_;
    bool software_ = false;
    bool queued_ = false;  // renderer commands not yet carried out
    SDL_Surface* dst_ = nullptr;  // the software target of this paint, if any
    SDL_Rect clip_{0, 0, 0, 0};
    std::vector<Blit> blits_;
    SDL_Texture* batchTex_ = nullptr;
    std::vector<SDL_Vertex> batchVerts_;
    std::vector<int> batchIdx_;
    bool ttf_ = false, fontOk_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<SpriteId, SpriteTex> sprites_;
    std::unordered_map<SpriteId, SoftTex> soft_;
    std::unordered_map<std::string, TextTex> texts_;
    std::list<std::string> textAge_;  // most recently used first; failed texts too
    int textRenders_ = 0;
};

}  // namespace eng::sdl

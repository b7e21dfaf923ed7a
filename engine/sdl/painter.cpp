#include "engine/sdl/painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"

namespace eng::sdl {

namespace {

constexpr size_t kTextCacheCap = 512;

Uint8 toByte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color toColor(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

struct Box {
    float x0, y0, x1, y1;  // output pixels, y down
};

Box pixelBox(const DrawItem& it, const View& v) {
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vec2& c : it.corners) {
        SDL_FPoint p = v.toPixel(c);
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

// Some software renderers sample textured triangles at floor(u * (w - 1))
// instead of floor(u * w), which turns a 2-pixel sprite into one colour and
// never shows the last column. Found out once by drawing a two-texel strip.
bool softwareTexelBias() {
    static const bool biased = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return false;
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        bool result = false;
        if (r) {
            SDL_Texture* t =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 2, 1);
            if (t) {
                const Uint32 px[2] = {0xFF0000FF, 0x00FF00FF};
                SDL_UpdateTexture(t, nullptr, px, 8);
                SDL_Color white{255, 255, 255, 255};
                // Slanted, so it is not drawn as a plain rectangle copy.
                const SDL_Vertex v[4] = {{{0, 0}, white, {0, 0}}, {{8, 0}, white, {1, 0}},
                                         {{7.5f, 2}, white, {1, 1}}, {{0, 2}, white, {0, 1}}};
                const int idx[6] = {0, 1, 2, 0, 2, 3};
                SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                SDL_RenderClear(r);
                SDL_RenderGeometry(r, t, v, 4, idx, 6);
                SDL_RenderPresent(r);
                Uint32 right = static_cast<const Uint32*>(s->pixels)[6];
                result = (right & 0x00FFFFFF) != 0x0000FF00;
                SDL_DestroyTexture(t);
            }
            SDL_DestroyRenderer(r);
        }
        SDL_FreeSurface(s);
        return result;
    }();
    return biased;
}

}  // namespace

SDL_Rect View::rect() const {
    return {int(std::lround(x)), int(std::lround(y)), int(std::lround(kLogicalW * scale)),
            int(std::lround(kLogicalH * scale))};
}

View letterbox(int outW, int outH) {
    View v;
    if (outW <= 0 || outH <= 0) return v;
    float fit = std::min(float(outW) / kLogicalW, float(outH) / kLogicalH);
    v.scale = fit >= 1 ? std::floor(fit) : fit;
    v.x = std::floor((outW - kLogicalW * v.scale) / 2);
    v.y = std::floor((outH - kLogicalH * v.scale) / 2);
    return v;
}

Painter::Painter(SDL_Renderer* r, const std::string& fontFile) : r_(r), fontFile_(fontFile) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    if (fontFile_.empty()) return;
    if (TTF_Init() != 0) {
        logLine(std::string("Text disabled: ") + TTF_GetError());
        return;
    }
    ttf_ = true;
    fontOk_ = font(16) != nullptr;
    if (!fontOk_)
        logLine("Text disabled: cannot open the font " + fontFile_ + ": " + TTF_GetError());
}

Painter::~Painter() {
    dropTextures();
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
    if (ttf_) TTF_Quit();
}

void Painter::dropTextures() {
    for (auto& [id, s] : sprites_) SDL_DestroyTexture(s.tex);
    sprites_.clear();
    for (auto& [key, t] : texts_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    texts_.clear();
    textAge_.clear();
}

SDL_Texture* Painter::spriteTexture(SpriteId id) {
    const SpriteAsset* a = assets().sprite(id);
    if (!a || a->w <= 0 || a->h <= 0 || a->rgba.size() < size_t(a->w) * size_t(a->h))
        return nullptr;
    auto found = sprites_.find(id);
    if (found != sprites_.end()) {
        const SpriteTex& s = found->second;
        if (s.pixels == a->rgba.data() && s.w == a->w && s.h == a->h) return s.tex;
        SDL_DestroyTexture(s.tex);
        sprites_.erase(found);
    }
    // One duplicated column and row more makes floor(u * (w - 1)) pick the right
    // texel on a biased software renderer; plain copies use only the w x h part.
    bool pad = software_ && softwareTexelBias();
    int tw = a->w + (pad ? 1 : 0), th = a->h + (pad ? 1 : 0);
    // RGBA8888 is a packed 0xRRGGBBAA word, exactly how sprites keep their pixels.
    SDL_Texture* t =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    if (!t) return nullptr;
    if (pad) {
        std::vector<Uint32> px(size_t(tw) * size_t(th));
        for (int y = 0; y < th; ++y) {
            const uint32_t* row = &a->rgba[size_t(std::min(y, a->h - 1)) * size_t(a->w)];
            for (int x = 0; x < tw; ++x)
                px[size_t(y) * size_t(tw) + size_t(x)] = row[std::min(x, a->w - 1)];
        }
        SDL_UpdateTexture(t, nullptr, px.data(), tw * 4);
    } else {
        SDL_UpdateTexture(t, nullptr, a->rgba.data(), a->w * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    sprites_[id] = {t, a->rgba.data(), a->w, a->h};
    return t;
}

TTF_Font* Painter::font(int pixelSize) {
    auto found = fonts_.find(pixelSize);
    if (found != fonts_.end()) return found->second;
    TTF_Font* f = ttf_ ? TTF_OpenFont(fontFile_.c_str(), pixelSize) : nullptr;
    fonts_[pixelSize] = f;
    return f;
}

const Painter::TextTex* Painter::textTexture(const std::string& text, int pixelSize, int wrapPx,
                                             int halign) {
    std::string key = std::to_string(pixelSize) + ' ' + std::to_string(wrapPx) + ' ' +
                      std::to_string(halign) + ' ' + text;
    auto found = texts_.find(key);
    if (found != texts_.end()) {
        textAge_.splice(textAge_.begin(), textAge_, found->second.age);
        // A text that could not be rendered stays left out, without trying every frame.
        return found->second.tex ? &found->second : nullptr;
    }
    TTF_Font* f = font(pixelSize);
    if (!f) return nullptr;
    ++textRenders_;
    TTF_SetFontWrappedAlign(f, halign == 0   ? TTF_WRAPPED_ALIGN_LEFT
                               : halign == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                             : TTF_WRAPPED_ALIGN_CENTER);
    // Rendered white and tinted when drawn, so fading text reuses one texture.
    // Wrap length 0 still breaks lines at '\n'.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    Uint32(wrapPx));
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r_, s) : nullptr;
    int w = s ? s->w : 0, h = s ? s->h : 0;
    if (s) SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    else logLine("Text left out (" + std::to_string(text.size()) + " bytes): " + SDL_GetError());
    while (texts_.size() >= kTextCacheCap) {
        auto old = texts_.find(textAge_.back());
        if (old->second.tex) SDL_DestroyTexture(old->second.tex);
        texts_.erase(old);
        textAge_.pop_back();
    }
    textAge_.push_front(key);
    TextTex& e = texts_[key];
    e = {t, w, h, textAge_.begin()};
    return t ? &e : nullptr;
}

void Painter::paint(const DrawList& list, const View& view) {
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_Rect area = view.rect();
    SDL_Color bg = toColor(list.clear);
    SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(r_, &area);
    SDL_RenderSetClipRect(r_, &area);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    for (const DrawItem& it : list.items) {
        switch (it.kind) {
        case DrawItem::Quad: drawQuad(it, view); break;
        case DrawItem::Text: drawText(it, view); break;
        case DrawItem::Outline: drawOutline(it, view); break;
        }
    }
    SDL_RenderSetClipRect(r_, nullptr);
}

void Painter::drawQuad(const DrawItem& it, const View& v) {
    SDL_Color c = toColor(it.color);
    if (c.a == 0) return;
    const SpriteAsset* a = it.sprite >= 0 ? assets().sprite(it.sprite) : nullptr;
    SDL_Texture* tex = a ? spriteTexture(it.sprite) : nullptr;
    const Vec2* q = it.corners;
    Vec2 ex = q[1] - q[0], ey = q[3] - q[0];
    float lx = ex.length(), ly = ey.length();
    if (lx < 1e-6f || ly < 1e-6f) return;
    constexpr float eps = 1e-4f;
    bool rectangular = std::fabs(ex.dot(ey)) < eps * lx * ly &&
                       (q[2] - q[1] - ey).length() < eps * (lx + ly);
    if (!tex && rectangular && std::fabs(ex.y) < eps * lx) {
        Box b = pixelBox(it, v);
        SDL_FRect dst{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r_, &dst);
        return;
    }
    if (tex && rectangular) {
        // Sprites are rectangles turned and mirrored by their transform: a
        // rotated copy samples exact texels on every renderer, which textured
        // triangles on the software one do not.
        float tu0 = std::min(it.u0, it.u1), tu1 = std::max(it.u0, it.u1);
        float tv0 = 1 - std::max(it.v0, it.v1), tv1 = 1 - std::min(it.v0, it.v1);
        SDL_Rect src{int(std::lround(tu0 * a->w)), int(std::lround(tv0 * a->h)), 0, 0};
        src.w = int(std::lround(tu1 * a->w)) - src.x;
        src.h = int(std::lround(tv1 * a->h)) - src.y;
        if (src.w <= 0 || src.h <= 0) return;
        bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
        bool flipX = mirrored != (it.u0 > it.u1), flipY = it.v0 > it.v1;
        // Counter-clockwise turn of the sprite's up axis in the world.
        double deg = std::atan2(double(ey.y), double(ey.x)) * 180 / 3.14159265358979323846 - 90;
        if (deg <= -180) deg += 360;
        if (std::fabs(deg) < 1e-3) {
            deg = 0;
        } else if (std::fabs(std::fabs(deg) - 180) < 1e-3) {
            deg = 0;
            flipX = !flipX;
            flipY = !flipY;
        }
        SDL_FPoint mid = v.toPixel((q[0] + q[2]) * 0.5f);
        float w = lx * v.scale, h = ly * v.scale;
        SDL_FRect dst{mid.x - w / 2, mid.y - h / 2, w, h};
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        // SDL turns clockwise on the y-down screen.
        SDL_RenderCopyExF(r_, tex, &src, &dst, -deg, nullptr, SDL_RendererFlip(flip));
        return;
    }
    // Sheared quads and turned solid ones. Item v runs up from the bottom of the
    // sprite; texture v runs down from row 0.
    const SDL_FPoint uv[4] = {{it.u0, 1 - it.v0}, {it.u1, 1 - it.v0}, {it.u1, 1 - it.v1},
                              {it.u0, 1 - it.v1}};
    SDL_Vertex vert[4];
    for (int i = 0; i < 4; ++i) vert[i] = {v.toPixel(q[i]), c, uv[i]};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r_, tex, vert, 4, kIndices, 6);
}

void Painter::drawText(const DrawItem& it, const View& v) {
    if (it.text.empty() || !fontOk_) return;
    SDL_Color c = toColor(it.color);
    if (c.a == 0) return;
    Box b = pixelBox(it, v);
    int px = std::max(1, int(std::lround(it.fontSize * v.scale)));
    int wrapPx = it.wrap ? std::max(1, int(std::floor(b.x1 - b.x0 + 0.5f))) : 0;
    const TextTex* t = textTexture(it.text, px, wrapPx, it.halign);
    if (!t) return;
    float x = it.halign == 0 ? b.x0 : it.halign == 2 ? b.x1 - t->w : (b.x0 + b.x1 - t->w) / 2;
    float y = it.valign == 2 ? b.y0 : it.valign == 0 ? b.y1 - t->h : (b.y0 + b.y1 - t->h) / 2;
    // Whole pixels keep the glyphs sharp.
    SDL_Rect dst{int(std::lround(x)), int(std::lround(y)), t->w, t->h};
    SDL_SetTextureColorMod(t->tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t->tex, c.a);
    SDL_RenderCopy(r_, t->tex, nullptr, &dst);
}

void Painter::drawOutline(const DrawItem& it, const View& v) {
    SDL_Color c = toColor(it.color);
    if (c.a == 0) return;
    Box b = pixelBox(it, v);
    float w = b.x1 - b.x0, h = b.y1 - b.y0;
    float t = std::min({std::max(1.0f, std::round(2 * v.scale)), w / 2, h / 2});
    if (t <= 0) return;
    const SDL_FRect sides[4] = {{b.x0, b.y0, w, t},
                                {b.x0, b.y1 - t, w, t},
                                {b.x0, b.y0 + t, t, h - 2 * t},
                                {b.x1 - t, b.y0 + t, t, h - 2 * t}};
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectsF(r_, sides, 4);
}

}  // namespace eng::sdl

#include "engine/sdl/painter.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define HB_PAIRED_SPANS 1
#endif

#include <cmath>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/sdl/display.h"

namespace eng::sdl {

namespace {

constexpr size_t kTextCacheCap = 512;

void fillSoft(Painter::SoftTex& t, const Uint32* src, int w, int h, size_t pitch, bool rgba);

// Threads that draw a large run of sprites into a software target, by bands of
// rows; on a single core more threads only take turns.
const size_t kMaxThreads = std::clamp<size_t>(usableCores(), 1, 8);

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

// A rectangle turned and mirrored by its transform, as one rotated copy of the
// sprite draws it.
struct Copy {
    SDL_Rect src;   // texels
    SDL_FRect dst;  // output pixels, before turning
    double deg;     // clockwise on screen
    bool flipX, flipY;
};

// False for a sheared quad. Expects a quad whose sides are not degenerate.
// `uprightOnly`: the caller only places upright copies, so a quad turned
// clearly away from upright gets a placeholder angle and no place.
bool rectCopy(const DrawItem& it, int texW, int texH, const View& v, Copy& out, bool uprightOnly = false) {
    const Vec2* q = it.corners;
    Vec2 ex = q[1] - q[0], ey = q[3] - q[0];
    float lx = ex.length(), ly = ey.length();
    constexpr float eps = 1e-4f;
    if (!(std::fabs(ex.dot(ey)) < eps * lx * ly && (q[2] - q[1] - ey).length() < eps * (lx + ly)))
        return false;
    float tu0 = std::min(it.u0, it.u1), tu1 = std::max(it.u0, it.u1);
    float tv0 = 1 - std::max(it.v0, it.v1), tv1 = 1 - std::min(it.v0, it.v1);
    out.src = {int(std::lround(tu0 * texW)), int(std::lround(tv0 * texH)), 0, 0};
    out.src.w = int(std::lround(tu1 * texW)) - out.src.x;
    out.src.h = int(std::lround(tv1 * texH)) - out.src.y;
    bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
    out.flipX = mirrored != (it.u0 > it.u1);
    out.flipY = it.v0 > it.v1;
    // Over 0.005 degrees off upright or upside down, far from the 0.001 below.
    if (uprightOnly && std::fabs(ey.x) > 1e-4f * ly) {
        out.deg = 90;
        return true;
    }
    // Counter-clockwise turn of the sprite's up axis in the world.
    double deg = std::atan2(double(ey.y), double(ey.x)) * 180 / 3.14159265358979323846 - 90;
    if (deg <= -180) deg += 360;
    if (std::fabs(deg) < 1e-3) {
        deg = 0;
    } else if (std::fabs(std::fabs(deg) - 180) < 1e-3) {
        deg = 0;
        out.flipX = !out.flipX;
        out.flipY = !out.flipY;
    }
    // SDL turns clockwise on the y-down screen.
    out.deg = -deg;
    SDL_FPoint mid = v.toPixel((q[0] + q[2]) * 0.5f);
    float w = lx * v.scale, h = ly * v.scale;
    out.dst = {mid.x - w / 2, mid.y - h / 2, w, h};
    return true;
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

Painter::Painter(SDL_Renderer* r, const std::string& fontFile, Target target)
    : r_(r), fontFile_(fontFile), target_(std::move(target)) {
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
    batchTex_ = nullptr;
    batchVerts_.clear();
    batchIdx_.clear();
    for (auto& [id, s] : sprites_) SDL_DestroyTexture(s.tex);
    sprites_.clear();
    soft_.clear();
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
    SoftTex soft;
    if (t && software_ && target_ && s->format->format == SDL_PIXELFORMAT_ARGB8888 && w > 0 && h > 0 &&
        (!SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0)) {
        soft.pixels = s;
        fillSoft(soft, static_cast<const Uint32*>(s->pixels), w, h, size_t(s->pitch) / 4, false);
        soft.argb = true;
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    }
    if (s) SDL_FreeSurface(s);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    else logLine("Text left out (" + std::to_string(text.size()) + " bytes): " + SDL_GetError());
    // Gathered copies may still point at a text about to be dropped.
    if (texts_.size() >= kTextCacheCap) runBlits();
    while (texts_.size() >= kTextCacheCap) {
        auto old = texts_.find(textAge_.back());
        if (old->second.tex) SDL_DestroyTexture(old->second.tex);
        texts_.erase(old);
        textAge_.pop_back();
    }
    textAge_.push_front(key);
    TextTex& e = texts_[key];
    e = {t, w, h, textAge_.begin(), std::move(soft)};
    return t ? &e : nullptr;
}

void Painter::paint(const DrawList& list, const View& view) {
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_Rect area = view.rect();
    // The bars around the picture are black; a picture over the whole output
    // (the usual case) leaves none, and the software renderer's opaque fill
    // below then sets every pixel itself.
    int outW = 0, outH = 0;
    const bool bars = !software_ || SDL_GetRendererOutputSize(r_, &outW, &outH) != 0 || area.x > 0 ||
                      area.y > 0 || area.x + area.w < outW || area.y + area.h < outH;
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    if (bars) SDL_RenderClear(r_);
    SDL_Color bg = toColor(list.clear);
    SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(r_, &area);
    SDL_RenderSetClipRect(r_, &area);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    queued_ = true;
    dst_ = software_ && target_ ? target_() : nullptr;
    if (dst_) {
        const Uint32 f = dst_->format->format;
        const SDL_Rect whole{0, 0, dst_->w, dst_->h};
        if ((f != SDL_PIXELFORMAT_ARGB8888 && f != SDL_PIXELFORMAT_RGB888) ||
            !SDL_IntersectRect(&area, &whole, &clip_))
            dst_ = nullptr;
    }
    for (const DrawItem& it : list.items) {
        if (it.kind == DrawItem::Quad && it.sprite >= 0) {
            if (dst_ && blitQuad(it, view)) continue;
            if (!software_ && batchQuad(it, view)) continue;
        }
        if (it.kind == DrawItem::Text && dst_ && blitText(it, view)) continue;
        runBlits();
        flushBatch();
        switch (it.kind) {
        case DrawItem::Quad: drawQuad(it, view); break;
        case DrawItem::Text: drawText(it, view); break;
        case DrawItem::Outline: drawOutline(it, view); break;
        }
        queued_ = true;
    }
    runBlits();
    flushBatch();
    dst_ = nullptr;
    SDL_RenderSetClipRect(r_, nullptr);
}

bool Painter::batchQuad(const DrawItem& it, const View& v) {
    const SpriteAsset* a = assets().sprite(it.sprite);
    SDL_Texture* tex = a ? spriteTexture(it.sprite) : nullptr;
    if (!tex) return false;
    SDL_Color c = toColor(it.color);
    if (c.a == 0) return true;
    const Vec2* q = it.corners;
    if ((q[1] - q[0]).length() < 1e-6f || (q[3] - q[0]).length() < 1e-6f) return true;
    if (tex != batchTex_) {
        flushBatch();
        batchTex_ = tex;
    }
    // The same two triangles and texture corners a lone sprite is drawn with, so
    // a batch samples exactly what separate calls would. Item v runs up from the
    // bottom of the sprite; texture v runs down from row 0.
    const SDL_FPoint uv[4] = {{it.u0, 1 - it.v0}, {it.u1, 1 - it.v0}, {it.u1, 1 - it.v1},
                              {it.u0, 1 - it.v1}};
    const int base = int(batchVerts_.size());
    for (int i = 0; i < 4; ++i) batchVerts_.push_back({v.toPixel(q[i]), c, uv[i]});
    for (int k : {0, 1, 2, 0, 2, 3}) batchIdx_.push_back(base + k);
    return true;
}

void Painter::flushBatch() {
    if (batchTex_ && !batchIdx_.empty()) {
        // The tint is in the vertices; a tint left on the texture by a lone copy must not add to it.
        SDL_SetTextureColorMod(batchTex_, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTex_, 255);
        SDL_RenderGeometry(r_, batchTex_, batchVerts_.data(), int(batchVerts_.size()),
                           batchIdx_.data(), int(batchIdx_.size()));
        queued_ = true;
    }
    batchTex_ = nullptr;
    batchVerts_.clear();
    batchIdx_.clear();
}

namespace {

// One texel (0xAARRGGBB) over one 32-bit xRGB pixel, as SDL's blitters blend a
// colour- and alpha-modulated copy: the same integer steps, so a sprite looks
// the same whichever path drew it.
// Kinds of sprite drawing, fastest first.
enum class Mix {
    Stencil,  // untinted, every texel fully clear or fully opaque
    Plain,    // untinted
    Unscaled, // untinted, texel for pixel: SDL's plain blitter rounds differently
    Shifted,  // untinted ARGB texels, texel for pixel: SDL's blitter for those shifts, not divides
    Tinted,
};

template <Mix M>
inline void blendTexel(Uint32& d, Uint32 t, SDL_Color c) {
    if constexpr (M == Mix::Stencil) {
        // A mask from the alpha's top bit, no branch: clear and opaque texels
        // alternate along every row of a round sprite.
        const Uint32 m = Uint32(int32_t(t) >> 31);
        d = (t & m) | (d & ~m);
        return;
    }
    Uint32 sa = t >> 24;
    Uint32 sr = (t >> 16) & 0xFF, sg = (t >> 8) & 0xFF, sb = t & 0xFF;
    if constexpr (M == Mix::Tinted) {
        sr = sr * c.r / 255;
        sg = sg * c.g / 255;
        sb = sb * c.b / 255;
        sa = sa * c.a / 255;
    }
    if (sa == 0) return;
    if (sa == 255) {
        d = 0xFF000000u | sr << 16 | sg << 8 | sb;
        return;
    }
    const Uint32 k = 255 - sa;
    if constexpr (M == Mix::Shifted) {
        // Each channel s * a / 256 + d * (255 - a) / 256, both cut; alpha
        // counts as 255 * a / 256.
        const Uint32 k = 255 - sa;
        auto mix = [sa, k](Uint32 s, Uint32 d) { return (s * sa >> 8) + (d * k >> 8); };
        d = mix(255, d >> 24) << 24 | mix(sr, (d >> 16) & 0xFF) << 16 | mix(sg, (d >> 8) & 0xFF) << 8 |
            mix(sb, d & 0xFF);
        return;
    }
    if constexpr (M == Mix::Unscaled) {
        auto mix = [sa](Uint32 s, Uint32 d) { return Uint32(int(d) + (int(s) - int(d)) * int(sa) / 255); };
        d = (sa + k * (d >> 24) / 255) << 24 | mix(sr, (d >> 16) & 0xFF) << 16 |
            mix(sg, (d >> 8) & 0xFF) << 8 | mix(sb, d & 0xFF);
        return;
    }
    sr = sr * sa / 255;
    sg = sg * sa / 255;
    sb = sb * sa / 255;
    const Uint32 dr = sr + k * ((d >> 16) & 0xFF) / 255, dg = sg + k * ((d >> 8) & 0xFF) / 255,
                 db = sb + k * (d & 0xFF) / 255, da = sa + k * (d >> 24) / 255;
    d = da << 24 | dr << 16 | dg << 8 | db;
}

#if defined(__SSE2__)
// {0, d, 2d, 3d}: the offsets of four neighbouring pixels along a row.
// Unsigned, so a step too large for four lanes wraps instead of overflowing
// (its lanes are masked off then).
inline __m128i laneSteps(int32_t d) {
    const Uint32 u = Uint32(d);
    return _mm_set_epi32(int(3 * u), int(2 * u), int(u), 0);
}

// Four neighbouring pixels of a row from texels of only clear and opaque
// alpha: the texel indices in one register, the masked merge of four texels
// into four pixels in another. Lanes off in `live` keep their pixels.
inline void stencilFour(Uint32* out, const Uint32* origin, __m128i vfx, __m128i vfy, int shift,
                        __m128i live) {
    const __m128i iy = _mm_srai_epi32(vfy, 16), ix = _mm_srai_epi32(vfx, 16);
    const __m128i idx = _mm_and_si128(_mm_add_epi32(_mm_sll_epi32(iy, _mm_cvtsi32_si128(shift)), ix), live);
    alignas(16) int32_t ii[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(ii), idx);
    const int i0 = ii[0], i1 = ii[1], i2 = ii[2], i3 = ii[3];
    const __m128i t = _mm_unpacklo_epi64(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(origin[i0])), _mm_cvtsi32_si128(int(origin[i1]))),
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(origin[i2])), _mm_cvtsi32_si128(int(origin[i3]))));
    const __m128i m = _mm_and_si128(_mm_srai_epi32(t, 31), live);
    __m128i* p = reinterpret_cast<__m128i*>(out);
    const __m128i d = _mm_loadu_si128(p);
    _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(t, m), _mm_andnot_si128(m, d)));
}
#endif

// One row's pixels [x0, x1) and the 16.16 texel position of its first pixel.
struct Span {
    int x0, x1;
    int32_t fx, fy;
};

#if defined(__x86_64__) && defined(__GNUC__)
#define HB_WIDE_STENCIL 1
// Where the processor has 256-bit integer vectors, rows of clear and opaque
// texels go eight pixels at a time: the texels fetched in one gather, and only
// the pixels under opaque ones written (a masked store, so the row is never
// read). Each lane takes the texel the four-wide path takes, in the same 32-bit
// steps.
const bool kHasWideStencil = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
bool wideStencilOn = kHasWideStencil;

// A run of rows drawn this way, rows `pitch` bytes apart from `firstRow`. The
// texel indices are held inside the sprite as the clamped one-pixel path holds
// them: the border around the texels copies their edge, so rows that stay
// inside it fetch the very same texels.
__attribute__((target("avx2"))) void stencilRunWide(const Span* spans, int count, Uint8* firstRow, size_t pitch,
                                                   const Uint32* origin, int32_t dfx, int32_t dfy, int shift, int w,
                                                   int h) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i laneX = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dfx));
    const __m256i laneY = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dfy));
    const __m256i stepX = _mm256_set1_epi32(int(8 * Uint32(dfx))), stepY = _mm256_set1_epi32(int(8 * Uint32(dfy)));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lastX = _mm256_set1_epi32(w - 1), lastY = _mm256_set1_epi32(h - 1);
    const __m128i sh = _mm_cvtsi32_si128(shift);
    for (int k = 0; k < count; ++k) {
        const Span& sp = spans[k];
        if (sp.x0 >= sp.x1) continue;
        Uint32* out = reinterpret_cast<Uint32*>(firstRow + size_t(k) * pitch) + sp.x0;
        __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(sp.fx), laneX);
        __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(sp.fy), laneY);
        const int n = sp.x1 - sp.x0;
        for (int g = 0; g < n; g += 8) {
            const __m256i live = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - g), lanes);
            const __m256i ix = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vx, 16), zero), lastX);
            const __m256i iy = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(vy, 16), zero), lastY);
            const __m256i idx = _mm256_add_epi32(_mm256_sll_epi32(iy, sh), ix);
            const __m256i t = _mm256_mask_i32gather_epi32(zero, reinterpret_cast<const int*>(origin), idx, live, 4);
            _mm256_maskstore_epi32(reinterpret_cast<int*>(out + g), _mm256_and_si256(_mm256_srai_epi32(t, 31), live), t);
            vx = _mm256_add_epi32(vx, stepX);
            vy = _mm256_add_epi32(vy, stepY);
        }
    }
}
#endif

// ceil for values well inside int's range, without a library call.
inline int ceilInt(double v) {
    int i = int(v);
    return i < v ? i + 1 : i;
}

// Where along a row f0 + fd * x lies in [0, 1): narrows [lo, hi).
inline void keepUnit(double f0, double fd, double inv, double& lo, double& hi) {
    if (inv == 0) {
        if (!(f0 >= 0 && f0 < 1)) hi = lo;
        return;
    }
    double a = -f0 * inv, b = a + inv;
    if (fd < 0) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// Where along a row f0 + fd * x lies in [a, b): narrows [lo, hi).
inline void keepRange(double f0, double fd, double inv, double a, double b, double& lo, double& hi) {
    if (inv == 0) {
        if (!(f0 >= a && f0 < b)) hi = lo;
        return;
    }
    double from = (a - f0) * inv, to = (b - f0) * inv;
    if (fd < 0) std::swap(from, to);
    lo = std::max(lo, from);
    hi = std::min(hi, to);
}

// The range of a sprite coordinate (s or t, in [0, 1)) outside of which a
// pixel certainly samples a clear texel, or false when that is all of it.
// Texel x is f = base + k * q for coordinate q; the texels [seen0, seen1)
// hold all the visible ones. The margin is wider than the drift of the
// fixed-point steps along a row of `rowLen` pixels, so no pixel the steps put
// on a visible texel is left out.
bool seenRange(double base, double k, int seen0, int seen1, int size, int rowLen, double& a, double& b) {
    if ((seen0 <= 0 && seen1 >= size) || k == 0) return false;
    const double margin = (rowLen + 2.0) / 65536 + 1.0 / 64;
    a = (seen0 - margin - base) / k;
    b = (seen1 + margin - base) / k;
    if (k < 0) std::swap(a, b);
    return true;
}

#if defined(__SSE2__)
// How many rows ahead a turned sprite's rows are fetched.
constexpr int kAhead = 2;
#endif

#if defined(HB_PAIRED_SPANS)
// What a turned sprite's rows are worked out from: s in the low lane and t in
// the high lane of each (see blitRows).
struct SpanSteps {
    __m128d slope, atZero, inv, step, texScale, base, from, to;
    double p0y;
    int left, right;
    int32_t dfx, dfy;
};

// Where the processor has 256-bit vectors, two rows' spans at once: each half
// of every vector is one row's s and t lanes, put through the very operations
// the two-lane path in blitRows uses, so every span comes out bit for bit the
// same. A row that draws nothing comes out with x0 >= x1.
const bool kHasPairedSpans = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
bool pairedSpansOn = kHasPairedSpans;

// The same two lanes in both halves.
__attribute__((target("avx"))) inline __m256d both(__m128d v) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(v), v, 1);
}

// The ceiling of each lane (well inside int's range): cut toward zero, raised by one where short.
__attribute__((target("avx"))) inline __m256d ceiling(__m256d v) {
    const __m256d cut = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(v));
    return _mm256_add_pd(cut, _mm256_and_pd(_mm256_cmp_pd(cut, v, _CMP_LT_OQ), _mm256_set1_pd(1.0)));
}

// Rows py to py + count - 1 into out[0 .. count - 1], and an odd count's
// row after them into out[count].
__attribute__((target("avx"))) void pairedSpans(const SpanSteps& k, int py, int count, Span* out) {
    const __m256d inv = both(k.inv), slope = both(k.slope), atZero = both(k.atZero), from = both(k.from),
                  to = both(k.to), base = both(k.base), step = both(k.step), texScale = both(k.texScale);
    const __m256d edgeLo = _mm256_set1_pd(k.left - 1), edgeHi = _mm256_set1_pd(k.right + 1);
    const __m256d half = _mm256_set1_pd(0.5), sign = _mm256_set1_pd(-0.0), leftD = _mm256_set1_pd(k.left);
    const __m128i left = _mm_set1_epi32(k.left), right = _mm_set1_epi32(k.right);
    const __m128i texSteps = _mm_set_epi32(k.dfy, k.dfx, k.dfy, k.dfx);
    for (int r = 0; r < count; r += 2, out += 2) {
    const double yc0 = (py + r) + 0.5 - k.p0y, yc1 = (py + r + 1) + 0.5 - k.p0y;
    const __m256d st0 = _mm256_sub_pd(_mm256_mul_pd(_mm256_set_pd(yc1, yc1, yc0, yc0), slope), atZero);
    const __m256d a = _mm256_mul_pd(_mm256_xor_pd(st0, sign), inv), e = _mm256_add_pd(a, inv);
    const __m256d unitLo = _mm256_min_pd(a, e), unitHi = _mm256_max_pd(a, e);
    const __m256d fa = _mm256_mul_pd(_mm256_sub_pd(from, st0), inv);
    const __m256d fb = _mm256_mul_pd(_mm256_sub_pd(to, st0), inv);
    const __m256d narrowLo = _mm256_max_pd(unitLo, _mm256_min_pd(fa, fb));
    const __m256d narrowHi = _mm256_min_pd(unitHi, _mm256_max_pd(fa, fb));
    // Per row {narrowed start, whole start}, each the larger of the s and t
    // lanes, and the narrowed end, the smaller; held inside [left - 1, right + 1],
    // which changes no row that draws and keeps the others inside int's range.
    __m256d starts = _mm256_max_pd(_mm256_unpacklo_pd(narrowLo, unitLo), _mm256_unpackhi_pd(narrowLo, unitLo));
    starts = _mm256_min_pd(_mm256_max_pd(starts, edgeLo), edgeHi);
    __m256d end = _mm256_min_pd(narrowHi, _mm256_unpackhi_pd(narrowHi, narrowHi));
    end = _mm256_max_pd(_mm256_min_pd(end, edgeHi), edgeLo);
    // Pixel px is in when its centre px + 0.5 is in [lo, hi).
    const __m256d ends = ceiling(_mm256_sub_pd(_mm256_unpacklo_pd(starts, end), half));
    const __m256d xs = _mm256_max_pd(ceiling(_mm256_sub_pd(_mm256_unpackhi_pd(starts, starts), half)), leftD);
    const __m256d xc = _mm256_add_pd(xs, half);
    const __m128i f =
        _mm256_cvttpd_epi32(_mm256_add_pd(base, _mm256_mul_pd(_mm256_add_pd(st0, _mm256_mul_pd(step, xc)), texScale)));
    // {x0, x1} of both rows, x0 no further left than the clip and x1 no further right.
    const __m128i ce = _mm256_cvttpd_epi32(ends);
    const __m128i lim = _mm_blend_epi16(_mm_max_epi32(ce, left), _mm_min_epi32(ce, right), 0xCC);
    // The texel position steps on from xs to x0: 32-bit products and sums wrap
    // exactly as the 64-bit ones cut to 32 bits do.
    const __m128i moved = _mm_sub_epi32(_mm_shuffle_epi32(lim, _MM_SHUFFLE(2, 2, 0, 0)), _mm256_cvttpd_epi32(xs));
    const __m128i pos = _mm_add_epi32(f, _mm_mullo_epi32(moved, texSteps));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi64(lim, pos));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 1), _mm_unpackhi_epi64(lim, pos));
    }
}
#endif

template <Mix M>
void blitRows(const Painter::Blit& b, SDL_Surface* dst, const SDL_Rect& clip, int y0, int y1) {
    const Painter::SoftTex& tex = *b.tex;
    const DrawItem& it = *b.item;
    const SDL_Color c = b.color;
    // Local (s, t) in [0, 1)^2 of a pixel centre (x, y): linear in both.
    const double sdx = b.e3y / b.det, sdy = -b.e3x / b.det, tdx = -b.e1y / b.det,
                 tdy = b.e1x / b.det;
    const double sInv = std::fabs(sdx) < 1e-12 ? 0 : 1 / sdx,
                 tInv = std::fabs(tdx) < 1e-12 ? 0 : 1 / tdx;
    // The texel coordinates in 16.16 fixed point, also linear in (x, y).
    constexpr double kOne = 65536;
    const double uScale = (double(it.u1) - it.u0) * tex.w * kOne,
                 vScale = -(double(it.v1) - it.v0) * tex.h * kOne;
    const double fxS = uScale, fx0 = double(it.u0) * tex.w * kOne;
    const double fyT = vScale, fy0 = (1 - double(it.v0)) * tex.h * kOne;
    const int32_t dfx = int32_t(sdx * fxS), dfy = int32_t(tdx * fyT);
    const int w = tex.w, h = tex.h;
    const int shift = tex.shift;
    const ptrdiff_t stride = ptrdiff_t(1) << shift;
    // Texel (0, 0); the border copies the edge texels, so an index one off the
    // edge (rounding at the sprite's outline) still reads its edge.
    const Uint32* origin = tex.px.data() + stride + 1;
    const int left = clip.x, right = clip.x + clip.w;
    // Pixels beyond the texels not fully clear blend nothing: each row skips them.
    if (tex.seenX0 >= tex.seenX1) return;
    double sA = 0, sB = 0, tA = 0, tB = 0;
    const bool narrowS = seenRange(fx0 / kOne, fxS / kOne, tex.seenX0, tex.seenX1, w, clip.w, sA, sB);
    const bool narrowT = seenRange(fy0 / kOne, fyT / kOne, tex.seenY0, tex.seenY1, h, clip.w, tA, tB);
    // The spans of a run of rows are all worked out before any is drawn, so the
    // rows' arithmetic overlaps instead of waiting behind each row's last pixels.
    constexpr int kRun = 32;
    Span spans[kRun + 1];
#if defined(__SSE2__)
    // The same steps for s and t side by side, each lane the same operations in
    // the same order as the plain path below, so the spans come out bit for bit
    // the same. A coordinate that does not change along a row takes the plain path.
    const bool packed = sInv != 0 && tInv != 0;
    constexpr double kFar = std::numeric_limits<double>::infinity();
    const __m128d vSlope = _mm_set_pd(tdy, sdy), vAtZero = _mm_set_pd(b.p0.x * tdx, b.p0.x * sdx);
    const __m128d vInv = _mm_set_pd(tInv, sInv), vStep = _mm_set_pd(tdx, sdx);
    const __m128d vTexScale = _mm_set_pd(fyT, fxS), vBase = _mm_set_pd(fy0, fx0);
    const __m128d vFrom = _mm_set_pd(narrowT ? tA : -kFar, narrowS ? sA : -kFar);
    const __m128d vTo = _mm_set_pd(narrowT ? tB : kFar, narrowS ? sB : kFar);
    const __m128d vSign = _mm_set1_pd(-0.0);
    auto lanesMax = [](__m128d v) { return _mm_cvtsd_f64(_mm_max_sd(v, _mm_unpackhi_pd(v, v))); };
    auto lanesMin = [](__m128d v) { return _mm_cvtsd_f64(_mm_min_sd(v, _mm_unpackhi_pd(v, v))); };
    auto packedSpan = [&](int py, Span& out) {
        const double yc = py + 0.5 - b.p0.y;
        const __m128d st0 = _mm_sub_pd(_mm_mul_pd(_mm_set1_pd(yc), vSlope), vAtZero);
        // Where each coordinate is in [0, 1) (both ends ordered by the step's
        // sign, as the plain path swaps them), then in the visible texels' range.
        const __m128d a = _mm_mul_pd(_mm_xor_pd(st0, vSign), vInv), e = _mm_add_pd(a, vInv);
        const __m128d unitLo = _mm_min_pd(a, e), unitHi = _mm_max_pd(a, e);
        const __m128d fa = _mm_mul_pd(_mm_sub_pd(vFrom, st0), vInv), fb = _mm_mul_pd(_mm_sub_pd(vTo, st0), vInv);
        const double lo = std::max(double(left - 1), lanesMax(_mm_max_pd(unitLo, _mm_min_pd(fa, fb))));
        const double hi = std::min(double(right + 1), lanesMin(_mm_min_pd(unitHi, _mm_max_pd(fa, fb))));
        if (!(lo < hi)) return;
        // Narrowing only moves the ends inward, so the narrowed span alone
        // tells whether the row draws.
        const int x0 = std::max(left, ceilInt(lo - 0.5)), x1 = std::min(right, ceilInt(hi - 0.5));
        if (x0 >= x1) return;
        const int xs = std::max(left, ceilInt(std::max(double(left - 1), lanesMax(unitLo)) - 0.5));
        const __m128d xc = _mm_set1_pd(xs + 0.5);
        const __m128i f =
            _mm_cvttpd_epi32(_mm_add_pd(vBase, _mm_mul_pd(_mm_add_pd(st0, _mm_mul_pd(vStep, xc)), vTexScale)));
        out = {x0, x1, int32_t(int64_t(_mm_cvtsi128_si32(f)) + int64_t(dfx) * (x0 - xs)),
               int32_t(int64_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(f, 1))) + int64_t(dfy) * (x0 - xs))};
    };
#endif
#if defined(HB_PAIRED_SPANS)
    const bool paired = packed && pairedSpansOn;
    const SpanSteps steps{vSlope, vAtZero, vInv, vStep, vTexScale, vBase, vFrom, vTo, double(b.p0.y),
                          left, right, dfx, dfy};
#endif
    for (int run = y0; run < y1; run += kRun) {
        const int count = std::min(kRun, y1 - run);
#if defined(HB_PAIRED_SPANS)
        // An odd run's last pair works out one row past it, into the spare span.
        if (paired) pairedSpans(steps, run, count, spans);
        const int rowsLeft = paired ? 0 : count;
#else
        const int rowsLeft = count;
#endif
        for (int k = 0; k < rowsLeft; ++k) {
            const int py = run + k;
            spans[k] = {0, 0, 0, 0};
#if defined(__SSE2__)
            if (packed) {
                packedSpan(py, spans[k]);
                continue;
            }
#endif
            // s and t at x = 0 of this row's centre line.
            const double yc = py + 0.5 - b.p0.y;
            const double s0 = yc * sdy - b.p0.x * sdx, t0 = yc * tdy - b.p0.x * tdx;
            // Pixel px is in when its centre px + 0.5 is in [lo, hi).
            double lo = left - 1, hi = right + 1;
            keepUnit(s0, sdx, sInv, lo, hi);
            keepUnit(t0, tdx, tInv, lo, hi);
            if (!(lo < hi)) continue;
            const int xs = std::max(left, ceilInt(lo - 0.5)), xe = std::min(right, ceilInt(hi - 0.5));
            if (xs >= xe) continue;
            const double xc = xs + 0.5;
            int32_t fx = int32_t(fx0 + (s0 + sdx * xc) * fxS);
            int32_t fy = int32_t(fy0 + (t0 + tdx * xc) * fyT);
            // The steps still start where the whole row starts, so every pixel
            // samples the texel it would without the narrowing.
            if (narrowS) keepRange(s0, sdx, sInv, sA, sB, lo, hi);
            if (narrowT) keepRange(t0, tdx, tInv, tA, tB, lo, hi);
            if (!(lo < hi)) continue;
            const int x0 = std::max(xs, ceilInt(lo - 0.5)), x1 = std::min(xe, ceilInt(hi - 0.5));
            if (x0 >= x1) continue;
            fx = int32_t(int64_t(fx) + int64_t(dfx) * (x0 - xs));
            fy = int32_t(int64_t(fy) + int64_t(dfy) * (x0 - xs));
            spans[k] = {x0, x1, fx, fy};
        }
        auto rowAt = [dst](int py) {
            return reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + size_t(py) * size_t(dst->pitch));
        };
        // Both ends inside the bordered texture (the coordinates are linear along
        // the row) lets a row skip the per-pixel clamp.
        auto inside = [](int64_t f, int size) { return (f >> 16) >= -1 && (f >> 16) <= size; };
        auto unclamped = [&](const Span& sp) {
            const int n = sp.x1 - sp.x0 - 1;
            return inside(sp.fx, w) && inside(int64_t(sp.fx) + int64_t(dfx) * n, w) && inside(sp.fy, h) &&
                   inside(int64_t(sp.fy) + int64_t(dfy) * n, h);
        };
#if defined(__SSE2__)
        // Pixels a row may be read and written up to, past the clip's edge.
        const int rowEnd = int(dst->pitch / 4);
#endif
#if defined(HB_WIDE_STENCIL)
        if (M == Mix::Stencil && wideStencilOn) {
            stencilRunWide(spans, count, reinterpret_cast<Uint8*>(rowAt(run)), size_t(dst->pitch), origin, dfx, dfy,
                           shift, w, h);
            continue;
        }
#endif
        for (int k = 0; k < count; ++k) {
            const int py = run + k, x0 = spans[k].x0, x1 = spans[k].x1;
            if (x0 >= x1) continue;
            int32_t fx = spans[k].fx, fy = spans[k].fy;
            Uint32* row = rowAt(py);
#if defined(__SSE2__)
            // The rows a little further down are fetched ahead: the picture is
            // mostly out of cache.
            for (int a = kAhead; a <= kAhead + 1 && k + a < count; ++a)
                if (spans[k + a].x0 < spans[k + a].x1) {
                    const char* next = reinterpret_cast<const char*>(row) + a * size_t(dst->pitch);
                    _mm_prefetch(next + size_t(spans[k + a].x0) * 4, _MM_HINT_T0);
                    _mm_prefetch(next + size_t(spans[k + a].x1 - 1) * 4, _MM_HINT_T0);
                }
            if (M == Mix::Stencil && k + 1 < count && spans[k + 1].x0 < spans[k + 1].x1) {
                // Two neighbouring rows in one loop, each group of four masked to
                // its own row: half the loop ends to mispredict, twice the work
                // in flight. Both rows need room for the longer one's groups.
                const Span& sa = spans[k];
                const Span& sb = spans[k + 1];
                const int la = sa.x1 - sa.x0, lb = sb.x1 - sb.x0, groups = (std::max(la, lb) + 3) / 4;
                if (std::max(sa.x0, sb.x0) + 4 * groups <= rowEnd && unclamped(sa) && unclamped(sb)) {
                    const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
                    const __m128i stepX = _mm_set1_epi32(int(4 * Uint32(dfx))), stepY = _mm_set1_epi32(int(4 * Uint32(dfy)));
                    __m128i ax = _mm_add_epi32(_mm_set1_epi32(sa.fx), laneSteps(dfx));
                    __m128i ay = _mm_add_epi32(_mm_set1_epi32(sa.fy), laneSteps(dfy));
                    __m128i bx = _mm_add_epi32(_mm_set1_epi32(sb.fx), laneSteps(dfx));
                    __m128i by = _mm_add_epi32(_mm_set1_epi32(sb.fy), laneSteps(dfy));
                    Uint32* outA = row + sa.x0;
                    Uint32* outB = rowAt(py + 1) + sb.x0;
                    for (int g = 0; g < groups; ++g) {
                        stencilFour(outA + 4 * g, origin, ax, ay, shift, _mm_cmpgt_epi32(_mm_set1_epi32(la - 4 * g), lanes));
                        stencilFour(outB + 4 * g, origin, bx, by, shift, _mm_cmpgt_epi32(_mm_set1_epi32(lb - 4 * g), lanes));
                        ax = _mm_add_epi32(ax, stepX);
                        ay = _mm_add_epi32(ay, stepY);
                        bx = _mm_add_epi32(bx, stepX);
                        by = _mm_add_epi32(by, stepY);
                    }
                    ++k;
                    continue;
                }
            }
#endif
            if (unclamped(spans[k])) {
                int px = x0;
#if defined(__SSE2__)
                // The last one to three pixels go as a masked group of four too, when
                // the row has room for four: a short tail loop costs more than the
                // three lanes it wastes.
                if (M == Mix::Stencil && (x1 - x0 >= 4 || x0 + 4 <= rowEnd)) {
                    __m128i vfx = _mm_add_epi32(_mm_set1_epi32(fx), laneSteps(dfx));
                    __m128i vfy = _mm_add_epi32(_mm_set1_epi32(fy), laneSteps(dfy));
                    for (; px + 4 <= x1; px += 4) {
                        stencilFour(row + px, origin, vfx, vfy, shift, _mm_set1_epi32(-1));
                        // With four pixels or more inside the texture, four steps stay small.
                        vfx = _mm_add_epi32(vfx, _mm_set1_epi32(4 * dfx));
                        vfy = _mm_add_epi32(vfy, _mm_set1_epi32(4 * dfy));
                    }
                    if (px < x1 && px + 4 <= rowEnd) {
                        // Lanes past the row's end read texel (0, 0) and leave their pixels be.
                        const __m128i live = _mm_cmpgt_epi32(_mm_set1_epi32(x1 - px), _mm_set_epi32(3, 2, 1, 0));
                        stencilFour(row + px, origin, vfx, vfy, shift, live);
                        px = x1;
                    } else {
                        fx += dfx * (px - x0);
                        fy += dfy * (px - x0);
                    }
                }
#endif
                for (; px < x1; ++px, fx += dfx, fy += dfy)
                    blendTexel<M>(row[px], origin[ptrdiff_t(fy >> 16) * stride + (fx >> 16)], c);
            } else {
                for (int px = x0; px < x1; ++px, fx += dfx, fy += dfy) {
                    const int ix = std::clamp(fx >> 16, 0, w - 1), iy = std::clamp(fy >> 16, 0, h - 1);
                    blendTexel<M>(row[px], origin[ptrdiff_t(iy) * stride + ix], c);
                }
            }
        }
    }
}

// An upright copy: the source rectangle stretched over the destination one,
// each pixel taking the texel under its centre in 16.16 steps, as SDL's
// scaling blitters step; a flip reads the row or column backwards.
template <Mix M>
void copyRows(const Painter::Blit& b, SDL_Surface* dst, const SDL_Rect& clip, int y0, int y1) {
    const Painter::SoftTex& tex = *b.tex;
    const ptrdiff_t stride = ptrdiff_t(1) << tex.shift;
    const Uint32* origin = tex.px.data() + stride + 1;
    const int64_t incX = (int64_t(b.src.w) << 16) / b.dst.w, incY = (int64_t(b.src.h) << 16) / b.dst.h;
    const int x0 = std::max(clip.x, b.dst.x), x1 = std::min(clip.x + clip.w, b.dst.x + b.dst.w);
    if (x0 >= x1) return;
    const int firstX = b.flipX ? b.dst.w - 1 - (x0 - b.dst.x) : x0 - b.dst.x;
    const int64_t stepX = b.flipX ? -incX : incX;
    for (int py = y0; py < y1; ++py) {
        const int j = b.flipY ? b.dst.h - 1 - (py - b.dst.y) : py - b.dst.y;
        const int ty = b.src.y + int((incY / 2 + j * incY) >> 16);
        const Uint32* texRow = origin + ptrdiff_t(ty) * stride + b.src.x;
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                                size_t(py) * size_t(dst->pitch));
        int64_t pos = incX / 2 + firstX * incX;
        for (int px = x0; px < x1; ++px, pos += stepX)
            blendTexel<M>(row[px], texRow[pos >> 16], b.color);
    }
}

// Fills `t` from w x h pixels, rows `pitch` pixels apart, given as 0xRRGGBBAA
// (`rgba`) or as 0xAARRGGBB.
void fillSoft(Painter::SoftTex& t, const Uint32* src, int w, int h, size_t pitch, bool rgba) {
    t.w = w;
    t.h = h;
    t.shift = 0;
    while ((1 << t.shift) < w + 2) ++t.shift;
    const size_t stride = size_t(1) << t.shift;
    t.px.assign(stride * (size_t(h) + 2), 0);
    t.stencil = true;
    t.seenX0 = w;
    t.seenY0 = h;
    t.seenX1 = t.seenY1 = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 p = src[size_t(y) * pitch + size_t(x)];
            if ((rgba ? p & 0xFF : p >> 24) == 0) continue;
            t.seenX0 = std::min(t.seenX0, x);
            t.seenY0 = std::min(t.seenY0, y);
            t.seenX1 = std::max(t.seenX1, x + 1);
            t.seenY1 = std::max(t.seenY1, y + 1);
        }
    for (int y = -1; y <= h; ++y)
        for (int x = -1; x <= w; ++x) {
            const Uint32 p = src[size_t(std::clamp(y, 0, h - 1)) * pitch + size_t(std::clamp(x, 0, w - 1))];
            const Uint32 argb = rgba ? p >> 8 | p << 24 : p;
            t.px[size_t(y + 1) * stride + size_t(x + 1)] = argb;
            const Uint32 a = argb >> 24;
            t.stencil = t.stencil && (a == 0 || a == 0xFF);
        }
}

}  // namespace

void Painter::allowWideVectors(bool on) {
#if defined(HB_WIDE_STENCIL)
    wideStencilOn = on && kHasWideStencil;
#endif
#if defined(HB_PAIRED_SPANS)
    pairedSpansOn = on && kHasPairedSpans;
#endif
    (void)on;
}

const Painter::SoftTex* Painter::softTexture(SpriteId id) {
    const SpriteAsset* a = assets().sprite(id);
    if (!a || a->w <= 0 || a->h <= 0 || a->rgba.size() < size_t(a->w) * size_t(a->h))
        return nullptr;
    auto found = soft_.find(id);
    if (found != soft_.end() && found->second.pixels == a->rgba.data() && found->second.w == a->w &&
        found->second.h == a->h)
        return &found->second;
    SoftTex& t = soft_[id];
    t.pixels = a->rgba.data();
    fillSoft(t, a->rgba.data(), a->w, a->h, size_t(a->w), true);
    return &t;
}

bool Painter::blitQuad(const DrawItem& it, const View& v) {
    const SoftTex* a = softTexture(it.sprite);
    if (!a) return false;
    const Vec2* q = it.corners;
    if ((q[1] - q[0]).length() < 1e-6f || (q[3] - q[0]).length() < 1e-6f) return true;
    Blit b{};
    b.tex = a;
    b.item = &it;
    b.color = toColor(it.color);
    if (b.color.a == 0) return true;
    Copy cp;
    if (rectCopy(it, a->w, a->h, v, cp, true)) {
        if (cp.src.w <= 0 || cp.src.h <= 0) return true;
        if (cp.src.x < 0 || cp.src.y < 0 || cp.src.x + cp.src.w > a->w ||
            cp.src.y + cp.src.h > a->h)
            return false;
        if (cp.deg == 0) {
            // Whole pixels as the renderer takes them: position and size cut toward zero.
            b.upright = true;
            b.src = cp.src;
            b.dst = {int(cp.dst.x), int(cp.dst.y), int(cp.dst.w), int(cp.dst.h)};
            b.flipX = cp.flipX;
            b.flipY = cp.flipY;
            if (b.dst.w <= 0 || b.dst.h <= 0) return true;
            // SDL blends a flipped, untinted copy of soft-edged texels through an
            // intermediate picture, a rounding step off ours: left to SDL (rare).
            const SDL_Color c = b.color;
            const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
            if ((b.flipX || b.flipY) && !tinted && !a->stencil) return false;
            b.y0 = std::max(clip_.y, b.dst.y);
            b.y1 = std::min(clip_.y + clip_.h, b.dst.y + b.dst.h);
            if (b.y0 < b.y1) blits_.push_back(b);
            return true;
        }
    }
    b.p0 = v.toPixel(q[0]);
    const SDL_FPoint p1 = v.toPixel(q[1]), p2 = v.toPixel(q[2]), p3 = v.toPixel(q[3]);
    b.e1x = double(p1.x) - b.p0.x;
    b.e1y = double(p1.y) - b.p0.y;
    b.e3x = double(p3.x) - b.p0.x;
    b.e3y = double(p3.y) - b.p0.y;
    // One affine map covers only a parallelogram; anything else is left to the renderer.
    const double off = std::fabs(double(p2.x) - p1.x - b.e3x) + std::fabs(double(p2.y) - p1.y - b.e3y);
    b.det = b.e1x * b.e3y - b.e1y * b.e3x;
    // The sides' lengths: square roots of the sums of squares are within a few
    // units in the last place of hypot, which costs far more; only a quad whose
    // tests below fall that close to their limits asks hypot itself.
    double len = std::sqrt(b.e1x * b.e1x + b.e1y * b.e1y) + std::sqrt(b.e3x * b.e3x + b.e3y * b.e3y);
    if (!(len > 1e-100 && len < 1e100) || std::fabs(off - 1e-4 * len) <= 1e-12 * len ||
        std::fabs(std::fabs(b.det) - 1e-3 * len) <= 1e-12 * len)
        len = std::hypot(b.e1x, b.e1y) + std::hypot(b.e3x, b.e3y);
    if (off > 1e-4 * len) return false;
    // A sliver thinner than a thousandth of a pixel covers no pixel centre; it
    // would also overflow the fixed-point steps.
    if (std::fabs(b.det) < 1e-3 * len) return true;
    // Texture steps per pixel must fit the 16.16 fixed point; texture corners far
    // outside the sprite are left to the renderer.
    const double du = (double(it.u1) - it.u0) * a->w * 65536, dv = (double(it.v1) - it.v0) * a->h * 65536;
    auto near01 = [](float f) { return f >= -1 && f <= 2; };
    if (!near01(it.u0) || !near01(it.u1) || !near01(it.v0) || !near01(it.v1) ||
        std::fabs(b.e3y / b.det * du) > 1e9 || std::fabs(b.e1y / b.det * dv) > 1e9)
        return false;
    const double ymin = std::min({double(b.p0.y), double(p1.y), double(p2.y), double(p3.y)});
    const double ymax = std::max({double(b.p0.y), double(p1.y), double(p2.y), double(p3.y)});
    b.y0 = int(std::max(double(clip_.y), std::ceil(ymin - 0.5)));
    b.y1 = int(std::min(double(clip_.y + clip_.h), std::ceil(ymax - 0.5)));
    if (b.y0 < b.y1) blits_.push_back(b);
    return true;
}

void Painter::runBlits() {
    if (blits_.empty()) return;
    // The renderer's queued commands go first, so the picture keeps the list's order.
    if (queued_) SDL_RenderFlush(r_);
    queued_ = false;
    if (!SDL_MUSTLOCK(dst_) || SDL_LockSurface(dst_) == 0) {
        int top = blits_.front().y0, bottom = blits_.front().y1;
        for (const Blit& b : blits_) {
            top = std::min(top, b.y0);
            bottom = std::max(bottom, b.y1);
        }
        // Each band of rows takes every sprite in list order, so bands can be drawn
        // side by side and every pixel still sees the sprites in the list's order.
        // SDL stretches a copy that reaches past the surface into a picture of
        // its own first, then blends that unstretched.
        const int outW = dst_->w, outH = dst_->h;
        auto unscaledBlend = [outW, outH](const Blit& b) {
            return (b.src.w == b.dst.w && b.src.h == b.dst.h) || b.dst.x < 0 || b.dst.y < 0 ||
                   b.dst.x + b.dst.w > outW || b.dst.y + b.dst.h > outH;
        };
        auto band = [this, unscaledBlend](int y0, int y1) {
            for (const Blit& b : blits_) {
                const int from = std::max(y0, b.y0), to = std::min(y1, b.y1);
                if (from >= to) continue;
                const SDL_Color c = b.color;
                const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
                if (b.upright) {
                    if (tinted) copyRows<Mix::Tinted>(b, dst_, clip_, from, to);
                    else if (b.tex->stencil) copyRows<Mix::Stencil>(b, dst_, clip_, from, to);
                    else if (b.tex->argb) copyRows<Mix::Shifted>(b, dst_, clip_, from, to);
                    else if (unscaledBlend(b)) copyRows<Mix::Unscaled>(b, dst_, clip_, from, to);
                    else copyRows<Mix::Plain>(b, dst_, clip_, from, to);
                } else {
                    if (tinted) blitRows<Mix::Tinted>(b, dst_, clip_, from, to);
                    else if (b.tex->stencil) blitRows<Mix::Stencil>(b, dst_, clip_, from, to);
                    else blitRows<Mix::Plain>(b, dst_, clip_, from, to);
                }
            }
        };
        constexpr size_t kBlitsPerThread = 1024;
        const int workers = int(std::min<size_t>({blits_.size() / kBlitsPerThread, kMaxThreads,
                                                  size_t(bottom - top)}));
        if (workers <= 1) {
            band(top, bottom);
        } else {
            std::vector<std::thread> pool;
            pool.reserve(size_t(workers - 1));
            auto edge = [&](int k) { return top + int(int64_t(bottom - top) * k / workers); };
            for (int k = 1; k < workers; ++k) pool.emplace_back(band, edge(k), edge(k + 1));
            band(edge(0), edge(1));
            for (std::thread& t : pool) t.join();
        }
        if (SDL_MUSTLOCK(dst_)) SDL_UnlockSurface(dst_);
    }
    blits_.clear();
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
        fillRects(&dst, 1, c);
        return;
    }
    Copy cp;
    if (tex && rectCopy(it, a->w, a->h, v, cp)) {
        // Sprites are rectangles turned and mirrored by their transform: a
        // rotated copy samples exact texels on every renderer, which textured
        // triangles on the software one do not.
        if (cp.src.w <= 0 || cp.src.h <= 0) return;
        int flip = (cp.flipX ? SDL_FLIP_HORIZONTAL : 0) | (cp.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyExF(r_, tex, &cp.src, &cp.dst, cp.deg, nullptr, SDL_RendererFlip(flip));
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

const Painter::TextTex* Painter::placeText(const DrawItem& it, const View& v, SDL_Color& c, SDL_Rect& dst) {
    if (it.text.empty() || !fontOk_) return nullptr;
    c = toColor(it.color);
    if (c.a == 0) return nullptr;
    Box b = pixelBox(it, v);
    int px = std::max(1, int(std::lround(it.fontSize * v.scale)));
    int wrapPx = it.wrap ? std::max(1, int(std::floor(b.x1 - b.x0 + 0.5f))) : 0;
    const TextTex* t = textTexture(it.text, px, wrapPx, it.halign);
    if (!t) return nullptr;
    float x = it.halign == 0 ? b.x0 : it.halign == 2 ? b.x1 - t->w : (b.x0 + b.x1 - t->w) / 2;
    float y = it.valign == 2 ? b.y0 : it.valign == 0 ? b.y1 - t->h : (b.y0 + b.y1 - t->h) / 2;
    // Whole pixels keep the glyphs sharp.
    dst = {int(std::lround(x)), int(std::lround(y)), t->w, t->h};
    return t;
}

bool Painter::blitText(const DrawItem& it, const View& v) {
    SDL_Color c;
    SDL_Rect dst;
    const TextTex* t = placeText(it, v, c, dst);
    if (!t) return true;
    if (t->soft.px.empty()) return false;
    Blit b{};
    b.tex = &t->soft;
    b.item = &it;
    b.color = c;
    b.upright = true;
    b.src = {0, 0, t->w, t->h};
    b.dst = dst;
    b.y0 = std::max(clip_.y, dst.y);
    b.y1 = std::min(clip_.y + clip_.h, dst.y + dst.h);
    if (b.y0 < b.y1) blits_.push_back(b);
    return true;
}

void Painter::drawText(const DrawItem& it, const View& v) {
    SDL_Color c;
    SDL_Rect dst;
    const TextTex* t = placeText(it, v, c, dst);
    if (!t) return;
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
    fillRects(sides, 4, c);
}

namespace {

// `n` pixels of a row under a colour of alpha `a` premultiplied into `pre`
// (0xAARRGGBB), as SDL's blended fill mixes them: each channel
// (255 - a) * d / 255 + pre, the division exact. Without an alpha channel the
// top byte ends up 0, as SDL writes it.
void blendRow(Uint32* row, int n, Uint32 pre, unsigned a, bool alpha) {
    const unsigned k = 255 - a;
    const Uint32 keep = alpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes: k * d <= 65025, and
    // (x + 1 + (x >> 8)) >> 8 is x / 255 for every such x.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i vk = _mm_set1_epi16(short(k));
    const __m128i vpre = _mm_unpacklo_epi8(_mm_set1_epi32(int(pre)), zero);
    const __m128i vkeep = _mm_set1_epi32(int(keep));
    auto half = [&](__m128i d) {
        const __m128i x = _mm_mullo_epi16(d, vk);
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(q, vpre);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(row + i);
        const __m128i d = _mm_loadu_si128(p);
        const __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(d, zero)), half(_mm_unpackhi_epi8(d, zero)));
        _mm_storeu_si128(p, _mm_and_si128(out, vkeep));
    }
#endif
    for (; i < n; ++i) {
        const Uint32 d = row[i];
        Uint32 out = 0;
        for (int sh = 0; sh < 32; sh += 8) out |= (k * ((d >> sh) & 0xFF) / 255 + ((pre >> sh) & 0xFF)) << sh;
        row[i] = out & keep;
    }
}

}  // namespace

void Painter::fillRects(const SDL_FRect* rects, int count, SDL_Color c) {
    if (!dst_) {
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectsF(r_, rects, count);
        return;
    }
    // What the renderer was given before goes first, so the list's order holds.
    runBlits();
    if (queued_) SDL_RenderFlush(r_);
    queued_ = false;
    if (SDL_MUSTLOCK(dst_) && SDL_LockSurface(dst_) != 0) return;
    const bool alpha = dst_->format->Amask != 0;
    const Uint32 opaque = SDL_MapRGBA(dst_->format, c.r, c.g, c.b, 255);
    auto mul = [](unsigned x, unsigned a) { return x * a / 255; };
    const Uint32 pre = Uint32(c.a) << 24 | mul(c.r, c.a) << 16 | mul(c.g, c.a) << 8 | mul(c.b, c.a);
    for (int i = 0; i < count; ++i) {
        // Whole pixels as the renderer takes them: position and size cut toward
        // zero, at least one pixel.
        const SDL_FRect& f = rects[i];
        const SDL_Rect want{int(f.x), int(f.y), std::max(int(f.w), 1), std::max(int(f.h), 1)};
        SDL_Rect r;
        if (!SDL_IntersectRect(&want, &clip_, &r)) continue;
        if (c.a == 255) {
            SDL_FillRect(dst_, &r, opaque);
            continue;
        }
        for (int y = r.y; y < r.y + r.h; ++y) {
            Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst_->pixels) + size_t(y) * size_t(dst_->pitch));
            blendRow(row + r.x, r.w, pre, c.a, alpha);
        }
    }
    if (SDL_MUSTLOCK(dst_)) SDL_UnlockSurface(dst_);
}

}  // namespace eng::sdl

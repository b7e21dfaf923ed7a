// The software painter draws sprites straight into its target surface. Upright
// sprites must come out exactly as the renderer's own copy draws them, a large
// run drawn by bands of rows exactly as in small runs, and the list's order must
// hold between what the painter draws and what the renderer draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/painter.h"

namespace {

using eng::Color;
using eng::DrawItem;
using eng::DrawList;
using eng::Vec2;

// A software renderer on a 1280 x 720 surface, or on a window of SDL's dummy
// video driver as the desktop draws (its renderer queues what it is given).
struct Canvas {
    SDL_Window* win = nullptr;
    SDL_Surface* surf = nullptr;
    SDL_Renderer* ren = nullptr;
    bool video = false;
    explicit Canvas(bool window = false) {
        if (!window) {
            surf = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
            ren = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
            return;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        win = video ? SDL_CreateWindow("painter test", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN) : nullptr;
        ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        surf = ren ? SDL_GetWindowSurface(win) : nullptr;
    }
    ~Canvas() {
        if (ren) SDL_DestroyRenderer(ren);
        if (win) SDL_DestroyWindow(win);
        else if (surf) SDL_FreeSurface(surf);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // direct: the painter knows the surface and draws sprites into it itself;
    // otherwise every item goes through the renderer.
    std::vector<Uint32> paint(const DrawList& list, bool direct, float scale = 2, const std::string& font = "") {
        {
            SDL_Surface* s = surf;
            SDL_Window* w = win;
            eng::sdl::Painter::Target target;
            if (direct && w) target = [w] { return SDL_GetWindowSurface(w); };
            else if (direct) target = [s] { return s; };
            eng::sdl::Painter painter(ren, font, target);
            eng::sdl::View view;
            view.scale = scale;
            painter.paint(list, view);
            SDL_RenderPresent(ren);
        }
        std::vector<Uint32> px(size_t(surf->w) * size_t(surf->h));
        for (int y = 0; y < surf->h; ++y)
            std::memcpy(&px[size_t(y) * size_t(surf->w)],
                        static_cast<const Uint8*>(surf->pixels) + size_t(y) * size_t(surf->pitch),
                        size_t(surf->w) * 4);
        return px;
    }
    Uint32 at(const std::vector<Uint32>& px, int x, int y) const {
        return px[size_t(y) * size_t(surf->w) + size_t(x)] & 0xFFFFFF;
    }
};

int differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

void place(DrawItem& it, float x0, float y0, float x1, float y1) {
    it.corners[0] = {x0, y0};
    it.corners[1] = {x1, y0};
    it.corners[2] = {x1, y1};
    it.corners[3] = {x0, y1};
}

// 5 x 3 texels of every kind: opaque, clear and half-covered, no two alike.
eng::SpriteId softSprite() {
    eng::SpriteAsset s;
    s.name = "painter_test_soft";
    s.w = 5;
    s.h = 3;
    for (int i = 0; i < 15; ++i) {
        uint32_t a = i % 3 == 0 ? 0xFF : i % 3 == 1 ? 0x00 : uint32_t(40 + 12 * i);
        s.rgba.push_back(uint32_t(30 + 15 * i) << 24 | uint32_t(200 - 9 * i) << 16 | uint32_t(17 * i) << 8 | a);
    }
    return eng::assets().addSprite(s);
}

// Texels only fully clear or fully opaque (the painter's fastest case).
eng::SpriteId hardSprite() {
    eng::SpriteAsset s;
    s.name = "painter_test_hard";
    s.w = s.h = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            s.rgba.push_back((x + y) % 3 == 0 ? 0u : uint32_t(0x20 * x) << 24 | uint32_t(0x20 * y) << 16 | 0x80FFu);
    return eng::assets().addSprite(s);
}

}  // namespace

// Fractional places and sizes, flips, tints, stretched and texel-for-pixel
// copies, and copies reaching past the picture's edge: each rounding the renderer
// makes is one the painter must make too.
TEST(SdlPainterDirect, UprightSpritesAreExactlyTheRenderersCopies) {
    Canvas c;
    ASSERT_NE(c.ren, nullptr);
    const eng::SpriteId soft = softSprite(), hard = hardSprite();
    struct Case {
        const char* what;
        eng::SpriteId sprite;
        float x0, y0, x1, y1;  // x1 < x0 mirrors the sprite
        bool flipX, flipY;
        Color color;
        float scale;
    };
    const Color white = Color::rgb(255, 255, 255);
    const Case cases[] = {
        {"stretched, fractional place", soft, 100.3f, 50.7f, 137.9f, 71.2f, false, false, white, 2},
        {"texel for pixel", soft, 200, 100, 205, 103, false, false, white, 1},
        {"texel for pixel, flipped", soft, 200, 100, 205, 103, true, true, white, 1},
        {"flipped in x, tinted", soft, 50.5f, 60.25f, 90.5f, 84.75f, true, false,
         Color::rgb(200, 120, 255, 170), 2},
        {"flipped in y, tinted", soft, 50.5f, 60.25f, 90.5f, 84.75f, false, true,
         Color::rgb(90, 255, 30), 2},
        {"mirrored by its corners", soft, 300.6f, 200.2f, 260.1f, 230.9f, false, false, white, 2},
        {"stretched past the right edge", soft, 600.5f, 20.5f, 700, 60, false, false, white, 2},
        {"past the left and bottom edges, tinted", soft, -20.7f, -10.2f, 30.3f, 15.8f, false, false,
         Color::rgb(255, 255, 255, 90), 2},
        {"hard-edged, fractional scale", hard, 10.2f, 10.9f, 51.7f, 40.1f, false, false, white, 1.37f},
        {"hard-edged, flipped and stretched", hard, 400.4f, 300.6f, 433.3f, 340.2f, true, false, white, 2},
    };
    for (const Case& k : cases) {
        DrawList list;
        list.clear = Color::rgb(10, 90, 160);
        DrawItem back;  // something under the sprite to blend with
        place(back, 0, 0, 640, 180);
        back.color = Color::rgb(250, 40, 120);
        list.items.push_back(back);
        DrawItem it;
        it.sprite = k.sprite;
        it.color = k.color;
        place(it, k.x0, k.y0, k.x1, k.y1);
        if (k.flipX) std::swap(it.u0, it.u1);
        if (k.flipY) std::swap(it.v0, it.v1);
        list.items.push_back(it);
        const auto direct = c.paint(list, true, k.scale), renderer = c.paint(list, false, k.scale);
        EXPECT_EQ(differing(direct, renderer), 0) << k.what;
        // The sprite is there at all.
        EXPECT_NE(differing(direct, c.paint({{back}, list.clear}, true, k.scale)), 0) << k.what;
    }
}

// Thousands of overlapping turned sprites, drawn in one run (split into bands of
// rows on several threads) and in runs of five hundred (one band each): the same picture.
TEST(SdlPainterDirect, ALargeRunDrawsAsSmallRunsDo) {
    Canvas c;
    ASSERT_NE(c.ren, nullptr);
    const eng::SpriteId soft = softSprite(), hard = hardSprite();
    DrawList one, pieces;
    one.clear = pieces.clear = Color::rgb(0, 0, 0);
    for (int i = 0; i < 4500; ++i) {
        DrawItem it;
        it.sprite = i % 2 ? soft : hard;
        it.color = i % 5 == 0 ? Color::rgb(255, 200, 100, 150) : Color::rgb(255, 255, 255);
        const float cx = float(20 + (i * 37) % 600), cy = float(15 + (i * 53) % 330);
        const float a = 0.41f * float(i), s = 6 + float(i % 7), co = std::cos(a) * s, si = std::sin(a) * s;
        it.corners[0] = {cx - co + si, cy - si - co};
        it.corners[1] = {cx + co + si, cy + si - co};
        it.corners[2] = {cx + co - si, cy + si + co};
        it.corners[3] = {cx - co - si, cy - si + co};
        one.items.push_back(it);
        if (i % 500 == 0) {
            DrawItem cut;  // a clear solid quad: draws nothing, ends the run
            place(cut, 0, 0, 1, 1);
            cut.color = Color::rgb(0, 0, 0, 0);
            pieces.items.push_back(cut);
        }
        pieces.items.push_back(it);
    }
    const auto whole = c.paint(one, true), cut = c.paint(pieces, true);
    EXPECT_EQ(differing(whole, cut), 0);
    EXPECT_GT(differing(whole, c.paint({{}, one.clear}, true)), 100000) << "the sprites were drawn";
}

// Items the renderer draws (solid quads) and sprites the painter draws keep the
// list's order where they overlap.
TEST(SdlPainterDirect, ListOrderHoldsBetweenSpritesAndSolids) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "surface");
        Canvas c(window);
        if (window && !c.surf) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
        ASSERT_NE(c.ren, nullptr);
        const eng::SpriteId hard = hardSprite();
        DrawList list;
        list.clear = Color::rgb(0, 0, 0);
        DrawItem red;
        place(red, 100, 100, 200, 200);
        red.color = Color::rgb(255, 0, 0);
        DrawItem sprite;
        sprite.sprite = hard;
        sprite.color = Color::rgb(0, 255, 0);  // tinted: only its texels' green is left
        place(sprite, 150, 150, 250, 250);
        DrawItem blue = red;
        place(blue, 220, 220, 300, 300);
        blue.color = Color::rgb(0, 0, 255);
        list.items = {red, sprite, blue};
        const auto px = c.paint(list, true);
        const auto ref = c.paint(list, false);
        EXPECT_EQ(differing(px, ref), 0);
        // Picture pixels at scale 2: world (x, y) is at (2x, 2 * (360 - y)).
        auto at = [&](float x, float y) { return c.at(px, int(2 * x), int(2 * (360 - y))); };
        EXPECT_EQ(at(120, 120), 0xFF0000u) << "red alone";
        EXPECT_EQ(at(260, 260), 0x0000FFu) << "blue alone";
        EXPECT_EQ(at(230, 230), 0x0000FFu) << "blue over the sprite";
        // Where the sprite covers the red square, an opaque texel shows green.
        bool green = false;
        for (float x = 151; x < 199 && !green; x += 0.5f)
            green = (at(x, 180) & 0x00FF00) != 0 && (at(x, 180) & 0xFF0000) == 0;
        EXPECT_TRUE(green) << "the sprite over red";
    }
}

namespace {

// Texels only fully clear or fully opaque inside a clear rim that is wider on
// some sides than on others: pixels over the rim are never visited.
eng::SpriteId rimmedSprite() {
    eng::SpriteAsset s;
    s.name = "painter_test_rimmed";
    s.w = 11;
    s.h = 9;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const bool rim = x < 3 || x >= s.w - 1 || y < 2;
            s.rgba.push_back(rim || (x * y) % 4 == 1 ? 0u : uint32_t(0x17 * x) << 24 | uint32_t(0x1B * y) << 16 | 0x60FFu);
        }
    return eng::assets().addSprite(s);
}

// One turned sprite per 70 x 70 cell, so none overlaps another, at half sizes
// from 0.7 to 24 units: rows of 1 to about 95 pixels at scale 2.
DrawList turnedCells(int pass, eng::SpriteId sprite) {
    DrawList list;
    list.clear = Color::rgb(0, 0, 0);
    for (int i = 0; i < 9 * 5; ++i) {
        DrawItem it;
        const float cx = float(35 + 70 * (i % 9)) + 0.3f * float(pass), cy = float(35 + 70 * (i / 9)) + 0.17f * float(i % 7);
        const int k = pass * 45 + i;
        const float a = 0.37f * float(k), s = 0.7f + float(k % 24), co = std::cos(a) * s, si = std::sin(a) * s;
        it.corners[0] = {cx - co + si, cy - si - co};
        it.corners[1] = {cx + co + si, cy + si - co};
        it.corners[2] = {cx + co - si, cy + si + co};
        it.corners[3] = {cx - co - si, cy - si + co};
        it.sprite = sprite;
        list.items.push_back(it);
    }
    return list;
}

}  // namespace

// Turned sprites of only clear and opaque texels are drawn four pixels at a
// time, two rows at once, skipping their clear rim; the same sprite with its
// clear texels black at alpha 1 takes the one-pixel blend over every texel,
// and over black those texels change nothing (the sprites do not overlap).
// Both ways must give the same picture, rows of every length and ends included.
TEST(SdlPainterDirect, TurnedHardSpritesMatchTheOnePixelBlend) {
    Canvas c;
    ASSERT_NE(c.ren, nullptr);
    struct Case {
        const char* what;
        eng::SpriteId hard;
        bool everyClear;  // every clear texel made nearly clear, or only the first
    };
    for (const Case& k : {Case{"clear texels inside", hardSprite(), false}, Case{"a clear rim", rimmedSprite(), true}}) {
        eng::SpriteAsset alike = *eng::assets().sprite(k.hard);
        alike.name += "_alike";
        ASSERT_EQ(alike.rgba[0], 0u) << k.what;  // a clear corner texel
        for (uint32_t& t : alike.rgba)
            if (t == 0 && (k.everyClear || &t == &alike.rgba[0])) t = 0x00000001u;  // black at alpha 1
        const eng::SpriteId soft = eng::assets().addSprite(alike);
        for (int pass = 0; pass < 6; ++pass) {
            const DrawList four = turnedCells(pass, k.hard), one = turnedCells(pass, soft);
            const auto a = c.paint(four, true), b = c.paint(one, true);
            EXPECT_EQ(differing(a, b), 0) << k.what << ", pass " << pass;
            EXPECT_GT(differing(a, c.paint({{}, four.clear}, true)), 3000) << k.what << ": the sprites were drawn";
        }
    }
}

// Where the processor has wider vectors, turned sprites work out two rows at
// once and draw hard-edged rows sixteen pixels at a time; the two-lane and
// four-wide paths must give exactly the same picture. Many overlapping sprites
// of every kind: turned (some by exact quarter turns), sheared, mirrored,
// tinted, part of the texture or past its edges, reaching past the picture's
// edges, a fraction of a pixel to a hundred wide.
TEST(SdlPainterDirect, WideVectorPathsDrawWhatTheNarrowOnesDo) {
    Canvas c;
    ASSERT_NE(c.ren, nullptr);
    const eng::SpriteId sprites[] = {hardSprite(), rimmedSprite(), softSprite()};
    struct Restore {
        ~Restore() { eng::sdl::Painter::allowWideVectors(true); }
    } restore;
    for (int pass = 0; pass < 4; ++pass) {
        DrawList list;
        list.clear = Color::rgb(20, 40, 60);
        uint32_t seed = 2463534242u + uint32_t(pass);
        auto next = [&seed] {  // xorshift: the same list on every platform
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            return seed;
        };
        auto unit = [&] { return float(next() % 10000) / 10000.0f; };
        for (int i = 0; i < 1500; ++i) {
            DrawItem it;
            it.sprite = sprites[next() % 3];
            if (next() % 4 == 0) it.color = Color::rgb(int(next() % 256), int(next() % 256), int(next() % 256), int(next() % 256));
            const float cx = -30 + 700 * unit(), cy = -30 + 420 * unit(), a = 6.2831853f * unit();
            const float sx = 0.2f + 50 * unit() * unit(), sy = next() % 2 ? sx : 0.2f + 50 * unit() * unit();
            const float shear = next() % 4 == 0 ? unit() - 0.5f : 0;
            // Some a quarter turn exactly: a coordinate then stays the same along each row.
            const bool quarter = next() % 6 == 0;
            const float co = quarter ? 0 : std::cos(a), si = quarter ? (a < 3.14f ? 1 : -1) : std::sin(a);
            Vec2 ex{co * sx, si * sx}, ey{(shear * co - si) * sy, (shear * si + co) * sy};
            if (next() % 4 == 0) ex = {-ex.x, -ex.y};  // mirrored
            const Vec2 o{cx - (ex.x + ey.x) / 2, cy - (ex.y + ey.y) / 2};
            it.corners[0] = o;
            it.corners[1] = o + ex;
            it.corners[2] = o + ex + ey;
            it.corners[3] = o + ey;
            if (next() % 3 == 0) {  // part of the texture, or reaching a little past its edges
                it.u0 = 1.4f * unit() - 0.2f;
                it.u1 = 1.4f * unit() - 0.2f;
                it.v0 = 1.4f * unit() - 0.2f;
                it.v1 = 1.4f * unit() - 0.2f;
            }
            list.items.push_back(it);
        }
        const float scale = pass % 2 ? 1.5f : 2;
        eng::sdl::Painter::allowWideVectors(true);
        const auto wide = c.paint(list, true, scale);
        eng::sdl::Painter::allowWideVectors(false);
        const auto narrow = c.paint(list, true, scale);
        EXPECT_EQ(differing(wide, narrow), 0) << "pass " << pass;
        EXPECT_GT(differing(wide, c.paint({{}, list.clear}, true, scale)), 100000) << "the sprites were drawn";
    }
}

// Solid rectangles and outlines, opaque and see-through, at fractional places
// and sizes, thinner than a pixel and past the picture's edges, over a picture
// of many colours: drawn into the target by the painter, they must be exactly
// the renderer's fills, alpha bytes included (a screenshot keeps them), on a
// plain surface with alpha and on a window surface without.
TEST(SdlPainterDirect, SolidFillsAreExactlyTheRenderersFills) {
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "surface");
        Canvas c(window);
        if (window && !c.surf) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
        ASSERT_NE(c.ren, nullptr);
        DrawList list;
        list.clear = Color::rgb(10, 90, 160);
        // Stripes of every shade underneath, some of them see-through themselves.
        for (int i = 0; i < 64; ++i) {
            DrawItem s;
            place(s, float(10 * i), 0, float(10 * i + 10), 360);
            s.color = Color::rgb((i * 37) % 256, (i * 91) % 256, (i * 13 + 200) % 256, i % 3 ? 255 : 40 + i);
            list.items.push_back(s);
        }
        struct Fill {
            DrawItem::Kind kind;
            float x0, y0, x1, y1;
            int alpha;
        };
        const Fill fills[] = {
            {DrawItem::Quad, 20.3f, 30.7f, 300.9f, 200.2f, 128},  {DrawItem::Quad, 100, 100, 101, 300, 1},
            {DrawItem::Quad, 400.5f, 10.25f, 400.7f, 10.6f, 200},  {DrawItem::Quad, -30.6f, -20.2f, 90.4f, 60.8f, 254},
            {DrawItem::Quad, 580.1f, 300.3f, 700, 420, 77},        {DrawItem::Quad, 200.2f, 150.6f, 260.1f, 190.4f, 255},
            {DrawItem::Outline, 50.4f, 210.6f, 330.2f, 350.9f, 160}, {DrawItem::Outline, 300, 20, 600, 180, 255},
            {DrawItem::Outline, 610.5f, -5.5f, 660.5f, 40.5f, 90},
        };
        for (const Fill& f : fills) {
            DrawItem it;
            it.kind = f.kind;
            place(it, f.x0, f.y0, f.x1, f.y1);
            it.color = Color::rgb(230, 120, 40, f.alpha);
            list.items.push_back(it);
        }
        for (float scale : {2.0f, 1.37f}) {
            const auto direct = c.paint(list, true, scale), renderer = c.paint(list, false, scale);
            ASSERT_EQ(direct.size(), renderer.size());
            size_t differ = 0;
            for (size_t i = 0; i < direct.size(); ++i) differ += direct[i] != renderer[i];
            EXPECT_EQ(differ, 0u) << "scale " << scale;
            DrawList under = list;
            under.items.resize(64);
            EXPECT_GT(differing(direct, c.paint(under, true, scale)), 50000) << "the fills were drawn";
        }
    }
}

// Texts white and tinted, opaque and see-through, one line and wrapped, and
// reaching past the picture's edges, over many colours: the painter's copy of
// a text's pixels must be exactly the renderer's, on a surface with alpha its
// alpha bytes too (a screenshot keeps them; a window's fourth byte is unused).
TEST(SdlPainterDirect, TextsAreExactlyTheRenderersCopies) {
    std::string err;
    const std::string font = eng::sdl::findFont("", err);
    if (font.empty()) GTEST_SKIP() << "no font: " << err;
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window" : "surface");
        Canvas c(window);
        if (window && !c.surf) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
        ASSERT_NE(c.ren, nullptr);
        DrawList list;
        list.clear = Color::rgb(10, 90, 160);
        for (int i = 0; i < 32; ++i) {
            DrawItem s;
            place(s, float(20 * i), 0, float(20 * i + 20), 360);
            s.color = Color::rgb((i * 53) % 256, (i * 29) % 256, (i * 71 + 30) % 256, i % 4 ? 255 : 90);
            list.items.push_back(s);
        }
        struct Line {
            const char* text;
            float x0, y0, x1, y1;
            Color color;
            int size, halign, valign;
            bool wrap;
        };
        const Line lines[] = {
            {"Heartbox", 20, 300, 300, 340, Color::rgb(255, 255, 255), 24, 0, 1, true},
            {"Настройки", 300.4f, 280.7f, 620, 330, Color::rgb(255, 200, 40), 16, 2, 2, true},
            {"half seen", 100, 200, 400, 240, Color::rgb(255, 255, 255, 128), 14, 1, 1, false},
            {"a long line that wraps onto a second and a third line", 50, 100, 200, 190,
             Color::rgb(120, 220, 255, 200), 11, 0, 0, true},
            {"off the left edge", -60.5f, 20, 100, 50, Color::rgb(255, 255, 255), 13, 0, 1, false},
            {"off the right and top", 560, 340, 700, 380, Color::rgb(90, 255, 90), 18, 2, 2, false},
        };
        for (const Line& l : lines) {
            DrawItem it;
            it.kind = DrawItem::Text;
            it.text = l.text;
            place(it, l.x0, l.y0, l.x1, l.y1);
            it.color = l.color;
            it.fontSize = l.size;
            it.halign = l.halign;
            it.valign = l.valign;
            it.wrap = l.wrap;
            list.items.push_back(it);
        }
        for (float scale : {2.0f, 1.0f}) {
            const auto direct = c.paint(list, true, scale, font), renderer = c.paint(list, false, scale, font);
            const Uint32 mask = window ? 0xFFFFFFu : 0xFFFFFFFFu;
            size_t differ = 0;
            for (size_t i = 0; i < direct.size(); ++i) differ += (direct[i] & mask) != (renderer[i] & mask);
            EXPECT_EQ(differ, 0u) << "scale " << scale;
            DrawList under = list;
            under.items.resize(32);
            EXPECT_GT(differing(direct, c.paint(under, true, scale, font)), 2000) << "the texts were drawn";
        }
    }
}

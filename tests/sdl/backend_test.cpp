/*
 * Checks the SDL side of the engine: font lookup, letterbox arithmetic, screenshots, cached text,
 * sound and window input. The picture tests build a DrawList in world units, have shoot() write it
 * to a PNG and read it back, then compare single pixels with near() or the extent of bright pixels
 * with ink(). The world is 640 by 360 with y up while pictures have y down, so sampling often goes
 * through 360 - y. The window tests push SDL events into the queue and look at what a single poll
 * turns them into. Where a dummy driver or virtual controller is unavailable, the test is skipped
 * rather than failed.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/painter.h"

namespace {

using eng::Color;
using eng::DrawItem;
using eng::DrawList;
using eng::Vec2;

struct Rgb {
    int r, g, b;
};

// A decoded screenshot in plain RGB, y down as in the file.
struct Picture {
    int w = 0, h = 0;
    std::vector<Rgb> px;
    // Rows lie one after another from the top: (3, 2) in a picture 640 wide is entry 2 * 640 + 3 =
    // 1283. The point must lie inside the picture, as nothing here checks it.
    Rgb at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

// The process id keeps test runs going on at the same time apart. Within one run the same name
// gives the same path again.
std::string tempPng(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("heartbox_sdl_" + std::to_string(::getpid()) + "_" + name + ".png"))
        .string();
}

// Takes the list through the real PNG path, so encoding and picture size are tested along with the
// drawing. An empty font is enough for lists without text.
Picture shoot(const DrawList& list, int scale, const std::string& font = "") {
    std::string path = tempPng("shot");
    std::string err;
    EXPECT_TRUE(eng::sdl::writeScreenshot(list, font, path, scale, err)) << err;
    Picture p;
    SDL_Surface* s = IMG_Load(path.c_str());
    // The surface is already decoded in memory, so the file can go before the result is checked,
    // and a failed read leaves nothing behind.
    std::remove(path.c_str());
    if (!s) {
        ADD_FAILURE() << "cannot read back the screenshot: " << IMG_GetError();
        return p;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which the row[x * 4 + n]
    // reads below depend on.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    p.w = c->w;
    p.h = c->h;
    for (int y = 0; y < c->h; ++y) {
        // Rows are stepped by pitch, not by w * 4, because SDL may pad the end of a row.
        const Uint8* row = static_cast<const Uint8*>(c->pixels) + y * c->pitch;
        for (int x = 0; x < c->w; ++x) p.px.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
    }
    SDL_FreeSurface(c);
    return p;
}

// With x0 < x1 and y0 < y1 the corners run bottom left, bottom right, top right, top left, as y
// points up. Passing x0 > x1 mirrors the quad.
void rect(DrawItem& it, float x0, float y0, float x1, float y1) {
    it.corners[0] = {x0, y0};
    it.corners[1] = {x1, y0};
    it.corners[2] = {x1, y1};
    it.corners[3] = {x0, y1};
}

DrawItem solid(float x0, float y0, float x1, float y1, Color c) {
    DrawItem it;
    rect(it, x0, y0, x1, y1);
    it.color = c;
    return it;
}

::testing::AssertionResult near(Rgb got, Rgb want, int tol = 2) {
    // Each channel is compared on its own. The tolerance leaves room for rounding in blending and
    // scaling.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
        std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b
                                         << ") want (" << want.r << "," << want.g << ","
                                         << want.b << ")";
}

// Top-left red, top-right green, bottom-left blue, bottom-right white.
eng::SpriteId quadrantSprite() {
    eng::SpriteAsset s;
    s.name = "sdl_test_quadrants";
    s.w = 2;
    s.h = 2;
    // A texel is written as 0xRRGGBBAA, row by row from the top.
    s.rgba = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};
    return eng::assets().addSprite(s);
}

const Color kBackground = Color::rgb(10, 20, 30);
// The same colour as kBackground in the form near() takes; the two must change together. Its red
// of 10 also lies well under the 128 that ink() counts as lit.
const Rgb kBg{10, 20, 30};

// The failure here does not stop the calling test, so callers that need a font still assert that
// the path is not empty.
std::string font() {
    std::string err;
    std::string f = eng::sdl::findFont("", err);
    EXPECT_FALSE(f.empty()) << err;
    return f;
}

// Bounding box of the pixels brighter than the background, in picture pixels.
struct Ink {
    // The box starts inside out, so the first bright pixel sets all four sides. With no bright
    // pixel, count stays 0 and the sides mean nothing.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int count = 0;
};
// Looks at red only, which is enough for white text on the dark background. Faint pixels at glyph
// edges, with red of 128 or less, are left out of the box.
Ink ink(const Picture& p) {
    Ink k;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.at(x, y).r > 128) {
                k.x0 = std::min(k.x0, x);
                k.y0 = std::min(k.y0, y);
                k.x1 = std::max(k.x1, x);
                k.y1 = std::max(k.y1, y);
                ++k.count;
            }
    return k;
}

}  // namespace

// An empty setting starts a search, while a path that is a usable font comes back unchanged.
TEST(SdlFont, FindsDejaVuOnThisMachine) {
    std::string err;
    std::string f = eng::sdl::findFont("", err);
    ASSERT_FALSE(f.empty()) << err;
    EXPECT_TRUE(std::filesystem::is_regular_file(f)) << f;
    EXPECT_EQ(eng::sdl::findFont(f, err), f);
}

TEST(SdlFont, BadSettingNamesTheSetting) {
    std::string missing = "/nonexistent/heartbox/font.ttf";
    // One path does not exist and the other exists but is a directory. In both cases the message
    // must hold the two spellings of the setting and the bad value itself.
    for (const std::string& bad : {missing, std::filesystem::temp_directory_path().string()}) {
        std::string err;
        EXPECT_EQ(eng::sdl::findFont(bad, err), "") << bad;
        EXPECT_NE(err.find("--font"), std::string::npos) << err;
        EXPECT_NE(err.find("\"font\""), std::string::npos) << err;
        EXPECT_NE(err.find(bad), std::string::npos) << err;
    }
}

TEST(SdlLetterbox, WholeScalesCentredAndFractionWhenTooSmall) {
    struct Case {
        int w, h;
        float scale, x, y;
    };
    // The scale is the largest whole number that fits both ways, and the rest is split into two
    // margins: 1300 x 720 gives 2 with (1300 - 1280) / 2 = 10 at the left. Margins are whole
    // pixels: 1279 wide at scale 1 leaves 639, so x is 319 and not 319.5. Below 640 x 360 the
    // scale becomes a fraction: 320 x 400 gives 0.5 and a picture 180 high, so y is (400 - 180) /
    // 2 = 110.
    const Case cases[] = {
        {640, 360, 1, 0, 0},    {1280, 720, 2, 0, 0},     {1300, 720, 2, 10, 0},
        {1920, 1080, 3, 0, 0},  {2000, 1200, 3, 40, 60},  {1279, 1000, 1, 319, 320},
        {320, 180, 0.5f, 0, 0}, {320, 400, 0.5f, 0, 110},
    };
    for (const Case& c : cases) {
        eng::sdl::View v = eng::sdl::letterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(v.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.x, c.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.y, c.y) << c.w << "x" << c.h;
    }
}

TEST(SdlLetterbox, WindowPixelsMapToLogicalWithYUp) {
    eng::sdl::View v = eng::sdl::letterbox(2000, 1200);  // scale 3 at (40, 60)
    Vec2 topLeft = v.toLogical(40, 60);
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 360);
    // x is (1000 - 40) / 3 = 320 and y is 360 - (600 - 60) / 3 = 180.
    Vec2 centre = v.toLogical(1000, 600);
    EXPECT_FLOAT_EQ(centre.x, 320);
    EXPECT_FLOAT_EQ(centre.y, 180);
    // A point off the centre, so a swapped axis or a missed flip in either direction of the
    // mapping would show.
    Vec2 p{123, 45};
    SDL_FPoint px = v.toPixel(p);
    Vec2 back = v.toLogical(px.x, px.y);
    EXPECT_FLOAT_EQ(back.x, p.x);
    EXPECT_FLOAT_EQ(back.y, p.y);
}

TEST(SdlScreenshot, SolidQuadLandsWhereWorldSaysWithYUp) {
    DrawList list;
    list.clear = kBackground;
    list.items.push_back(solid(10, 10, 50, 50, Color::rgb(255, 0, 0)));
    // Half-transparent green over the red: blended, not replaced.
    list.items.push_back(solid(30, 10, 50, 50, Color::rgb(0, 255, 0, 128)));
    for (int scale : {1, 2}) {
        Picture p = shoot(list, scale);
        ASSERT_EQ(p.w, 640 * scale);
        ASSERT_EQ(p.h, 360 * scale);
        // Takes a world point to its pixel: (20, 20) at scale 2 is read at (40, 680).
        auto at = [&](int x, int y) { return p.at(x * scale, (360 - y) * scale); };
        EXPECT_TRUE(near(at(20, 20), {255, 0, 0})) << "scale " << scale;
        // Alpha 128 of 255 keeps about 127 of the red and adds 128 of green. Items are drawn in
        // list order, so the green lies on top.
        EXPECT_TRUE(near(at(40, 40), {127, 128, 0}, 3)) << "scale " << scale;
        EXPECT_TRUE(near(at(20, 330), kBg)) << "top of the picture is high y, scale " << scale;
        EXPECT_TRUE(near(at(60, 20), kBg)) << "scale " << scale;
    }
}

TEST(SdlScreenshot, SpriteTopRowAtTopAndFlipsSwap) {
    eng::SpriteId id = quadrantSprite();
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    struct Case {
        bool flipX, flipY;
        Rgb topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {false, false, red, green, blue, white},
        {true, false, green, red, white, blue},
        {false, true, blue, white, red, green},
        {true, true, white, blue, green, red},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.clear = kBackground;
        DrawItem it;
        it.sprite = id;
        rect(it, 100, 200, 140, 240);  // picture x 100..140, y 120..160
        // Swapping the texture coordinates flips the image while the quad stays in place.
        if (c.flipX) std::swap(it.u0, it.u1);
        if (c.flipY) std::swap(it.v0, it.v1);
        list.items.push_back(it);
        Picture p = shoot(list, 1);
        std::string what = std::string("flipX ") + (c.flipX ? "on" : "off") + ", flipY " +
                           (c.flipY ? "on" : "off");
        // Each texel covers 20 x 20 pixels, and the samples sit in the middle of those squares,
        // away from the seams.
        EXPECT_TRUE(near(p.at(110, 130), c.topLeft)) << what;
        EXPECT_TRUE(near(p.at(130, 130), c.topRight)) << what;
        EXPECT_TRUE(near(p.at(110, 150), c.bottomLeft)) << what;
        EXPECT_TRUE(near(p.at(130, 150), c.bottomRight)) << what;
    }
}

TEST(SdlScreenshot, MirroredTransformMirrorsTheSprite) {
    DrawList list;
    list.clear = kBackground;
    DrawItem it;
    it.sprite = quadrantSprite();
    rect(it, 140, 200, 100, 240);  // corner 0 on the right: a half turn about y
    list.items.push_back(it);
    Picture p = shoot(list, 1);
    // The right-hand texel now appears on the left, just as with flipX, though here the corners
    // are swapped and not the texture coordinates.
    EXPECT_TRUE(near(p.at(110, 130), {0, 255, 0}));
    EXPECT_TRUE(near(p.at(130, 150), {0, 0, 255}));
}

TEST(SdlScreenshot, TransformedSpriteKeepsEveryTexel) {
    eng::SpriteId id = quadrantSprite();
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
    struct Case {
        const char* what;
        eng::Orient m;  // local to world, about the centre
    };
    const Case cases[] = {
        {"turned 30", eng::Orient::fromDegrees(30)},
        {"turned -100", eng::Orient::fromDegrees(-100)},
        {"turned 90", eng::Orient::fromDegrees(90)},
        {"turned 180", eng::Orient::fromDegrees(180)},
        {"mirrored and turned 45", eng::Orient::halfTurnY() * eng::Orient::fromDegrees(45)},
        {"sheared", eng::Orient{1, 0.5f, 0, 1}},
        {"sheared and turned", eng::Orient{1, 0.5f, 0, 1} * eng::Orient::fromDegrees(20)},
    };
    for (const Case& c : cases) {
        const Vec2 centre{320, 180};
        // Turns an offset from the centre into a world point through the case's matrix. The
        // corners and the sample points both use it, so they move together.
        auto place = [&](float x, float y) { return centre + c.m.apply({x, y}); };
        DrawList list;
        list.clear = kBackground;
        DrawItem it;
        it.sprite = id;
        it.corners[0] = place(-40, -40);
        it.corners[1] = place(40, -40);
        it.corners[2] = place(40, 40);
        it.corners[3] = place(-40, 40);
        list.items.push_back(it);
        Picture p = shoot(list, 1);
        // Samples the middle of a texel wherever the transform has put it. Turned 180, local (-20,
        // 20) lands at about (340, 160) in the world, which is pixel (340, 200), and must still be
        // red.
        auto at = [&](float x, float y) {
            Vec2 w = place(x, y);
            return p.at(int(w.x), int(360 - w.y));
        };
        // Local quadrants keep their texels; a mirror has already swapped left and right.
        EXPECT_TRUE(near(at(-20, 20), red)) << c.what;
        EXPECT_TRUE(near(at(20, 20), green)) << c.what;
        EXPECT_TRUE(near(at(-20, -20), blue)) << c.what;
        EXPECT_TRUE(near(at(20, -20), white)) << c.what;
    }
}

TEST(SdlScreenshot, SpriteIsTintedByItsColour) {
    DrawList list;
    list.clear = kBackground;
    DrawItem it;
    it.sprite = quadrantSprite();
    // The tint multiplies channel by channel. It has no red, so the red texel must go black, and
    // the white one takes on the tint itself.
    it.color = Color::rgb(0, 255, 128);
    rect(it, 100, 200, 140, 240);
    list.items.push_back(it);
    Picture p = shoot(list, 1);
    EXPECT_TRUE(near(p.at(110, 130), {0, 0, 0}));        // red * (0, 1, .5)
    EXPECT_TRUE(near(p.at(130, 150), {0, 255, 128}));    // white
}

TEST(SdlScreenshot, TurnedQuadIsNotItsBoundingBox) {
    DrawList list;
    list.clear = kBackground;
    DrawItem it;
    it.color = Color::rgb(255, 0, 0);
    // A diamond centred at (320, 180).
    it.corners[0] = {320, 140};
    it.corners[1] = {360, 180};
    it.corners[2] = {320, 220};
    it.corners[3] = {280, 180};
    list.items.push_back(it);
    Picture p = shoot(list, 1);
    EXPECT_TRUE(near(p.at(320, 180), {255, 0, 0}));
    // These two points lie inside the box 280..360 by 140..220 but outside the diamond: (285, 145)
    // is 35 + 35 = 70 away along the axes, where the edge is at 40.
    EXPECT_TRUE(near(p.at(285, 145), kBg));
    EXPECT_TRUE(near(p.at(355, 215), kBg));
}

TEST(SdlScreenshot, OutlineDrawsTheEdgeOnly) {
    DrawList list;
    list.clear = kBackground;
    DrawItem it = solid(200, 100, 300, 150, Color::rgb(255, 230, 60));
    it.kind = DrawItem::Outline;
    list.items.push_back(it);
    for (int scale : {1, 3}) {
        Picture p = shoot(list, scale);
        // The edge samples sit half a unit inside the rect. At scale 3 the top edge is at picture
        // row 630 and world y 149.5 is read from row 631, so the line has to grow with the scale.
        auto at = [&](float x, float y) { return p.at(int(x * scale), int((360 - y) * scale)); };
        EXPECT_TRUE(near(at(250, 149.5f), {255, 230, 60})) << "top edge, scale " << scale;
        EXPECT_TRUE(near(at(200.5f, 120), {255, 230, 60})) << "left edge, scale " << scale;
        EXPECT_TRUE(near(at(299.5f, 120), {255, 230, 60})) << "right edge, scale " << scale;
        EXPECT_TRUE(near(at(250, 100.5f), {255, 230, 60})) << "bottom edge, scale " << scale;
        EXPECT_TRUE(near(at(250, 125), kBg)) << "inside, scale " << scale;
        EXPECT_TRUE(near(at(195, 125), kBg)) << "outside, scale " << scale;
    }
}

TEST(SdlScreenshot, TextSitsInItsRectAsAligned) {
    std::string f = font();
    ASSERT_FALSE(f.empty());
    // Rect x 100..500, y 60..300 in the world: picture y 60..300 as well (360 - y).
    struct Case {
        int halign, valign;
    };
    // Horizontally 0, 1, 2 stand for left, centre, right, and vertically 2, 1, 0 for top, middle,
    // bottom. Three pairs cover each value of both once.
    for (Case c : {Case{0, 2}, Case{1, 1}, Case{2, 0}}) {
        DrawList list;
        list.clear = kBackground;
        DrawItem it;
        it.kind = DrawItem::Text;
        rect(it, 100, 60, 500, 300);
        // Cyrillic and Latin letters in one string, so the text has to be handled as UTF-8 and the
        // font must offer both.
        it.text = "Привет HP 10/36";
        it.fontSize = 24;
        it.color = Color::rgb(255, 255, 255);
        it.halign = c.halign;
        it.valign = c.valign;
        list.items.push_back(it);
        Picture p = shoot(list, 1, f);
        Ink k = ink(p);
        std::string what = "halign " + std::to_string(c.halign) + " valign " +
                           std::to_string(c.valign);
        // Must come first: with nothing drawn, the box from ink() is still inside out and the
        // checks below would compare meaningless numbers.
        ASSERT_GT(k.count, 100) << what;
        EXPECT_GE(k.x0, 100) << what;
        EXPECT_LE(k.x1, 500) << what;
        EXPECT_GE(k.y0, 60) << what;
        EXPECT_LE(k.y1, 300) << what;
        EXPECT_LT(k.y1 - k.y0, 40) << "one line, " << what;
        if (c.halign == 0) { EXPECT_LT(k.x0, 110) << what; }
        if (c.halign == 1) { EXPECT_NEAR((k.x0 + k.x1) / 2, 300, 6) << what; }
        if (c.halign == 2) { EXPECT_GT(k.x1, 490) << what; }
        // The limits leave some slack, since a line's box has blank space above and below its
        // glyphs.
        if (c.valign == 2) { EXPECT_LT(k.y0, 75) << what; }
        if (c.valign == 1) { EXPECT_NEAR((k.y0 + k.y1) / 2, 180, 8) << what; }
        if (c.valign == 0) { EXPECT_GT(k.y1, 280) << what; }
    }
}

TEST(SdlScreenshot, TextWrapsToTheRectWidthOnlyWhenAsked) {
    std::string f = font();
    ASSERT_FALSE(f.empty());
    const std::string longText = "the quick brown fox jumps over the lazy dog again and again";
    DrawList list;
    list.clear = kBackground;
    DrawItem it;
    it.kind = DrawItem::Text;
    rect(it, 220, 100, 420, 260);
    it.text = longText;
    it.fontSize = 16;
    it.color = Color::rgb(255, 255, 255);
    list.items.push_back(it);
    Ink wrapped = ink(shoot(list, 1, f));
    EXPECT_GE(wrapped.x0, 220);
    EXPECT_LE(wrapped.x1, 420);
    // At size 16 a single line stays under 25 pixels, so more than 40 can only come from several
    // lines.
    EXPECT_GT(wrapped.y1 - wrapped.y0, 40) << "several lines";

    // Wrapping is on unless switched off. The same item is drawn again, so this flag alone makes
    // the difference.
    list.items[0].wrap = false;
    Ink oneLine = ink(shoot(list, 1, f));
    EXPECT_LT(oneLine.y1 - oneLine.y0, 25);
    // The rect is 200 wide, so a wider line shows that the text was neither broken nor cut at its
    // edge.
    EXPECT_GT(oneLine.x1 - oneLine.x0, 200) << "runs past the rect";
}

TEST(SdlScreenshot, TextScalesWithThePicture) {
    std::string f = font();
    ASSERT_FALSE(f.empty());
    DrawList list;
    list.clear = kBackground;
    DrawItem it;
    it.kind = DrawItem::Text;
    rect(it, 0, 0, 640, 360);
    it.text = "HP";
    it.fontSize = 20;
    it.color = Color::rgb(255, 255, 255);
    list.items.push_back(it);
    Ink one = ink(shoot(list, 1, f));
    Ink three = ink(shoot(list, 3, f));
    // A few pixels of slack, because glyph edges are rounded and smoothed separately at each size
    // and do not grow by exactly three.
    EXPECT_NEAR(three.x1 - three.x0, 3 * (one.x1 - one.x0), 4);
    EXPECT_NEAR(three.y1 - three.y0, 3 * (one.y1 - one.y0), 4);
}

TEST(SdlScreenshot, ErrorsAreReported) {
    DrawList list;
    std::string err;
    // The directory does not exist, so saving must fail, and the message has to name the path.
    EXPECT_FALSE(eng::sdl::writeScreenshot(list, "", "/nonexistent/dir/shot.png", 1, err));
    EXPECT_NE(err.find("/nonexistent/dir/shot.png"), std::string::npos) << err;
    err.clear();
    // A scale of 0 would give a picture without pixels and has to be refused with a message.
    EXPECT_FALSE(eng::sdl::writeScreenshot(list, "", tempPng("zero"), 0, err));
    EXPECT_FALSE(err.empty());

    std::string notAFont = tempPng("notafont");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // it is tried as a font.
    std::ofstream(notAFont) << "not a font";
    err.clear();
    EXPECT_FALSE(eng::sdl::writeScreenshot(list, notAFont, tempPng("badfont"), 1, err));
    EXPECT_NE(err.find(notAFont), std::string::npos) << err;
    std::remove(notAFont.c_str());
}

// A text too wide for any texture is left out once, not rendered again each frame,
// while a text that renders still shows and is cached.
TEST(SdlPainter, TextThatCannotBeRenderedIsNotTriedAgain) {
    // A software renderer draws into this surface in memory, so the result can be read straight
    // from its pixels without a window.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surf, nullptr);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    ASSERT_NE(r, nullptr);
    {
        // The inner block ends the painter's life before the renderer it draws with is destroyed.
        eng::sdl::Painter painter(r, font());
        ASSERT_TRUE(painter.fontOk());
        DrawList list;
        DrawItem huge;
        huge.kind = DrawItem::Text;
        // So wide at this size that no surface can hold it.
        huge.text = std::string(32000, 'W');
        huge.fontSize = 200;
        huge.wrap = false;
        huge.color = Color::rgb(255, 255, 255);
        rect(huge, 0, 0, 640, 40);
        // Copied to keep the kind, colour and no-wrap setting. Only text, size and place differ
        // from the one that fails.
        DrawItem fine = huge;
        fine.text = "HP";
        fine.fontSize = 16;
        rect(fine, 0, 100, 640, 140);
        list.items = {huge, fine};
        eng::sdl::View view;
        // Emptied so that the count below sees only lines written by these five frames.
        eng::debugLog().clear();
        for (int frame = 0; frame < 5; ++frame) painter.paint(list, view);
        // One attempt for each text over five frames: the failed one counts as an attempt and is
        // remembered just like the good one.
        EXPECT_EQ(painter.textRenders(), 2);
        int leftOut = 0;
        // rfind with position 0 matches only at the start of the line, so this counts lines that
        // begin with the phrase.
        for (const std::string& l : eng::debugLog().lines()) leftOut += l.rfind("Text left out", 0) == 0;
        EXPECT_EQ(leftOut, 1) << "the long text fails to render, once";
        // SDL may hold drawing commands back in a queue. Presenting carries them out, so the
        // pixels are read only after it.
        SDL_RenderPresent(r);
        // The short text is on the picture: some pixel of its row is lit.
        bool lit = false;
        const Uint8* px = static_cast<const Uint8*>(surf->pixels);
        // World y 100..140 is rows 360 - 140 = 220 to 260. In ARGB8888 on a little-endian machine
        // the bytes run B, G, R, A, so offset 2 is red.
        for (int y = 220; y < 260 && !lit; ++y)
            for (int x = 0; x < 640 && !lit; ++x) lit = px[y * surf->pitch + x * 4 + 2] > 128;
        EXPECT_TRUE(lit);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

// A mixer that was never opened must take all these calls quietly, so a game without sound needs
// no checks of its own. Voice 0 is the answer for "nothing started".
TEST(SdlMixer, WithoutOpenEverythingIsANoOp) {
    eng::Clip c;
    c.name = "sdl_test_beep";
    c.samples.assign(4410, 1000);
    eng::ClipId id = eng::assets().addClip(c);
    eng::sdl::MixerAudio audio;
    EXPECT_EQ(audio.play(id, false, 1), 0);
    EXPECT_EQ(audio.play(id, true, 0.5f), 0);
    EXPECT_EQ(audio.play(-1, false, 1), 0);
    // Zero, negative and unknown voices must all be ignored by the controls and count as not
    // playing.
    for (int voice : {0, 1, -3, 12345}) {
        audio.pause(voice);
        audio.resume(voice);
        audio.stop(voice);
        EXPECT_FALSE(audio.playing(voice));
    }
    audio.setMaster(0.3f);
}

// The dummy driver mixes in memory, so this needs no sound card.
TEST(SdlMixer, VoicesOnTheDummyDriver) {
    // Set before open(), since SDL chooses its audio driver when the audio is started.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    eng::Clip c;
    c.name = "sdl_test_tone";
    c.rate = 22050;
    c.samples.assign(22050, 0);
    // A sawtooth that repeats after 50 samples, 22050 / 50 = 441 times a second, and runs from
    // -10000 to 49 * 400 - 10000 = 9600. The subtraction wraps in size_t for the lower half, and
    // the cast to int16_t brings the negative value back.
    for (size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = int16_t((i % 50) * 400 - 10000);
    eng::ClipId id = eng::assets().addClip(c);
    eng::sdl::MixerAudio audio;
    if (!audio.open()) GTEST_SKIP() << "no dummy audio driver: " << SDL_GetError();

    // Neither a negative id nor one past the loaded clips may start a voice.
    EXPECT_EQ(audio.play(-1, false, 1), 0);
    EXPECT_EQ(audio.play(9999, false, 1), 0);

    // Looping, so none can end while the test looks.
    int a = audio.play(id, true, 1);
    ASSERT_GT(a, 0);
    EXPECT_TRUE(audio.playing(a));
    audio.pause(a);
    // A paused voice counts as not playing, although it can still be resumed.
    EXPECT_FALSE(audio.playing(a));
    audio.resume(a);
    EXPECT_TRUE(audio.playing(a));
    audio.stop(a);
    EXPECT_FALSE(audio.playing(a));

    // More overlapping sounds than the first batch of channels: all of them play.
    std::vector<int> voices;
    // Looping again, so voices started early are still sounding when the last one is checked.
    for (int i = 0; i < 100; ++i) voices.push_back(audio.play(id, true, 0.2f));
    for (size_t i = 0; i < voices.size(); ++i) {
        EXPECT_GT(voices[i], 0) << i;
        EXPECT_TRUE(audio.playing(voices[i])) << i;
        // Ids must differ pairwise, or stopping one sound would also stop another.
        for (size_t j = 0; j < i; ++j) EXPECT_NE(voices[i], voices[j]);
    }
    // The first voice's channel is reused; its stale id must not touch the new sound.
    audio.stop(a);
    audio.pause(a);
    for (int v : voices) EXPECT_TRUE(audio.playing(v));
    audio.setMaster(0.5f);
    // Stops them all before checking, so a stop that disturbed another voice would show up too.
    for (int v : voices) audio.stop(v);
    for (int v : voices) EXPECT_FALSE(audio.playing(v));
}

namespace {

// A window on SDL's dummy video driver: no display, but real event handling.
class SdlDesktop : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests can rely on an open
    // window.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // Nothing has focus on the dummy driver.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        std::string err;
        eng::sdl::WindowOptions opt;
        opt.scale = 1;
        if (!desk.open(opt, err)) GTEST_SKIP() << "no dummy video driver: " << err;
        // Opening the window can queue events of its own. They are thrown away here, so each test
        // counts only what it pushed.
        eng::InputFrame drain;
        desk.poll(drain);
    }

    // Hands back the events of one poll and expects it to return true, meaning no quit was asked
    // for. The quit test calls desk.poll itself, as it expects false.
    std::vector<eng::InputEvent> poll() {
        eng::InputFrame f;
        EXPECT_TRUE(desk.poll(f));
        return f.events;
    }

    // SDL copies the event into its queue, so passing a local is fine. A result of 1 means it was
    // queued; 0 would mean a filter dropped it.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                      Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data are different members of the SDL_Event union, so only the one
        // that belongs to the type may be filled in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        push(e);
    }
    // x and y are fractions of the window from 0 to 1, as SDL reports touches, not pixels.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Only the scancode is filled in, so keys have to be recognised by it. Pushed events do not
    // change SDL's own keyboard state, so a modifier counts only through the mod carried here.
    static void key(Uint32 type, SDL_Scancode sc, Uint16 mod = 0, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        push(e);
    }

    eng::sdl::Desktop desk;
};

using Ev = eng::InputEvent;

// Used only in failure messages, where a wrong number of events says little without the list.
std::string describe(const std::vector<Ev>& evs) {
    std::string s;
    for (const Ev& e : evs) {
        s += std::to_string(int(e.type)) + ":" + eng::keyName(e.key) + "(" +
             std::to_string(e.x) + "," + std::to_string(e.y) + ") ";
    }
    return s;
}

}  // namespace

TEST_F(SdlDesktop, MouseAndFingersBecomeLogicalPointerEvents) {
    ASSERT_EQ(desk.windowScale(), 1);  // 640 x 360 window: window pixels are logical pixels
    mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    mouse(SDL_MOUSEMOTION, 110, 60);
    mouse(SDL_MOUSEMOTION, 120, 70);
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    // SDL marks mouse events it makes up from touches with this id. They must be dropped, or a
    // finger would press twice.
    mouse(SDL_MOUSEBUTTONDOWN, 7, 7, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEBUTTONUP, 120, 70);
    std::vector<Ev> evs = poll();
    // Six events go in and three come out: the two moves merge, and the right button and the
    // touch-made press are dropped.
    ASSERT_EQ(evs.size(), 3u) << describe(evs);
    EXPECT_EQ(evs[0].type, Ev::PointerDown);
    EXPECT_FLOAT_EQ(evs[0].x, 100);
    // y is turned over: 360 - 50 = 310.
    EXPECT_FLOAT_EQ(evs[0].y, 310);
    EXPECT_EQ(evs[1].type, Ev::PointerMove) << "moves in a row keep the last";
    EXPECT_FLOAT_EQ(evs[1].x, 120);
    EXPECT_FLOAT_EQ(evs[1].y, 290);
    EXPECT_EQ(evs[2].type, Ev::PointerUp);

    // Finger 7 becomes the pointer on touching down and stays it until it lifts. All that finger 8
    // does in between is ignored.
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is not the pointer
    finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
    finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
    finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    evs = poll();
    ASSERT_EQ(evs.size(), 2u) << describe(evs);
    EXPECT_EQ(evs[0].type, Ev::PointerDown);
    // 0.5 * 640 = 320, and 360 - 0.25 * 360 = 270.
    EXPECT_FLOAT_EQ(evs[0].x, 320);
    EXPECT_FLOAT_EQ(evs[0].y, 270);
    EXPECT_EQ(evs[1].type, Ev::PointerUp);
    EXPECT_FLOAT_EQ(evs[1].x, 160);
    EXPECT_FLOAT_EQ(evs[1].y, 180);
}

TEST_F(SdlDesktop, KeysAndTheFullscreenShortcuts) {
    key(SDL_KEYDOWN, SDL_SCANCODE_Z);
    key(SDL_KEYDOWN, SDL_SCANCODE_Z, 0, 1);  // auto-repeat
    key(SDL_KEYUP, SDL_SCANCODE_Z);
    key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER);
    key(SDL_KEYDOWN, SDL_SCANCODE_F1);  // not a game key
    key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    std::vector<Ev> evs = poll();
    // Of six key events, the auto-repeat and F1 are dropped, and the keypad's Enter arrives as the
    // ordinary one.
    ASSERT_EQ(evs.size(), 4u) << describe(evs);
    EXPECT_EQ(evs[0].type, Ev::KeyDown);
    EXPECT_EQ(evs[0].key, eng::Key::Z);
    EXPECT_EQ(evs[1].type, Ev::KeyUp);
    EXPECT_EQ(evs[1].key, eng::Key::Z);
    EXPECT_EQ(evs[2].key, eng::Key::Enter);
    EXPECT_EQ(evs[3].key, eng::Key::Left);

    // The rest of the letters and the digits arrive too, for a player's own bindings.
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);
    key(SDL_KEYDOWN, SDL_SCANCODE_7);
    evs = poll();
    ASSERT_EQ(evs.size(), 2u) << describe(evs);
    EXPECT_EQ(evs[0].key, eng::Key::Q);
    EXPECT_EQ(evs[1].key, eng::Key::Num7);

    ASSERT_FALSE(desk.fullscreen());
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    // The release carries no Alt, yet it must be swallowed together with its press, or the game
    // would see an Enter let go that was never pressed.
    key(SDL_KEYUP, SDL_SCANCODE_RETURN);
    evs = poll();
    EXPECT_TRUE(evs.empty()) << "Alt+Enter is not Enter: " << describe(evs);
    EXPECT_TRUE(desk.fullscreen());

    // F11 switches back to the window but, unlike Alt+Enter, is still passed on as a key.
    key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    evs = poll();
    EXPECT_FALSE(desk.fullscreen());
    ASSERT_EQ(evs.size(), 1u) << describe(evs);
    EXPECT_EQ(evs[0].key, eng::Key::F11);

    // Only the one release that followed Alt+Enter is swallowed.
    key(SDL_KEYUP, SDL_SCANCODE_RETURN);  // a plain Enter release still arrives
    evs = poll();
    ASSERT_EQ(evs.size(), 1u) << describe(evs);
    EXPECT_EQ(evs[0].type, Ev::KeyUp);
    EXPECT_EQ(evs[0].key, eng::Key::Enter);
}

TEST_F(SdlDesktop, ControllerButtonsAndStickWithDeadZone) {
    // A controller that exists only inside SDL; the calls below set its buttons and axes as a
    // player would.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) GTEST_SKIP() << "no virtual controllers: " << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    ASSERT_NE(j, nullptr);
    std::vector<Ev> plugged = poll();  // the controller is opened: a change of pads
    // A change of pads arrives as a tap, a press and release in the same poll, so the key does not
    // stay held.
    ASSERT_EQ(plugged.size(), 2u) << describe(plugged);
    EXPECT_EQ(plugged[0].type, Ev::KeyDown);
    EXPECT_EQ(plugged[0].key, eng::Key::PadChanged);
    EXPECT_EQ(plugged[1].type, Ev::KeyUp);

    // 3000 of 32767 is about 0.09 of the full throw.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    std::vector<Ev> evs = poll();
    EXPECT_TRUE(evs.empty()) << describe(evs);

    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_X, 1);  // not used by the game
    evs = poll();
    // Five changes give three events: X is ignored, and both axes share a single PadAxis that
    // comes after the buttons.
    ASSERT_EQ(evs.size(), 3u) << describe(evs);
    EXPECT_EQ(evs[0].key, eng::Key::PadA);
    EXPECT_EQ(evs[1].key, eng::Key::PadLeft);
    EXPECT_EQ(evs[2].type, Ev::PadAxis);
    EXPECT_FLOAT_EQ(evs[2].x, 1);
    // SDL's stick y grows downwards, so -32768 comes out as +1, matching the world's upward y.
    EXPECT_FLOAT_EQ(evs[2].y, 1);

    // An axis event is sent only when the stick's value changes, so holding it still sends
    // nothing.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);  // unchanged
    evs = poll();
    EXPECT_TRUE(evs.empty()) << describe(evs);

    SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, 0);
    evs = poll();
    ASSERT_EQ(evs.size(), 2u) << describe(evs);
    EXPECT_EQ(evs[0].type, Ev::KeyUp);
    EXPECT_EQ(evs[0].key, eng::Key::PadLeft);
    EXPECT_EQ(evs[1].type, Ev::PadAxis);
    // The event carries both axes: x is repeated as 1 although only y moved.
    EXPECT_FLOAT_EQ(evs[1].x, 1);
    EXPECT_FLOAT_EQ(evs[1].y, 0);

    // Unplugged while A is held: A is let go, the pads changed, and the stick centres.
    SDL_JoystickClose(j);
    SDL_JoystickDetachVirtual(index);
    evs = poll();
    // The held button is released first and the stick goes to zero last, so the game is not left
    // with a key or direction stuck from a controller that is gone.
    ASSERT_EQ(evs.size(), 4u) << describe(evs);
    EXPECT_EQ(evs[0].type, Ev::KeyUp);
    EXPECT_EQ(evs[0].key, eng::Key::PadA);
    EXPECT_EQ(evs[1].key, eng::Key::PadChanged);
    EXPECT_EQ(evs[2].key, eng::Key::PadChanged);
    EXPECT_EQ(evs[3].type, Ev::PadAxis);
    EXPECT_FLOAT_EQ(evs[3].x, 0);
    EXPECT_FLOAT_EQ(evs[3].y, 0);
}

TEST_F(SdlDesktop, QuitEndsPollingAndPresentDrawsWithoutADisplay) {
    DrawList list;
    list.items.push_back(solid(10, 10, 50, 50, Color::rgb(255, 0, 0)));
    desk.present(list);
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    eng::InputFrame f;
    EXPECT_FALSE(desk.poll(f));
    // The quit event was used up by the first poll, so a second false shows that the desktop
    // remembers it.
    EXPECT_FALSE(desk.poll(f));
}

// Icons from pixel art: whole-pixel scaling with a margin, and the SVG form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/icon.h"

namespace {

// Pixels are 0xRRGGBBAA. The green one's alpha 0x80 is 128 of 255, which the SVG test expects as
// an opacity of 0.502.
eng::SpriteAsset strip() {
    eng::SpriteAsset s;
    s.name = "strip";
    s.w = 3;
    s.h = 1;
    s.rgba = {0xff0000ffu, 0xff0000ffu, 0x00ff0080u};  // red, red, half-clear green
    return s;
}

TEST(Icon, ScaledByWholePixelsCentredWithAMargin) {
    const eng::SpriteAsset img = eng::iconImage(strip(), 16);
    ASSERT_EQ(img.w, 16);
    ASSERT_EQ(img.h, 16);
    // Scale 16 / (3 + 2) = 3: the strip is 9 x 3 pixels at (3, 6).
    auto at = [&](int x, int y) { return img.rgba[size_t(y) * 16 + x]; };
    EXPECT_EQ(at(3, 6), 0xff0000ffu);
    EXPECT_EQ(at(8, 8), 0xff0000ffu);
    EXPECT_EQ(at(9, 7), 0x00ff0080u);
    EXPECT_EQ(at(11, 8), 0x00ff0080u);
    EXPECT_EQ(at(2, 7), 0u);
    EXPECT_EQ(at(12, 7), 0u);
    EXPECT_EQ(at(5, 5), 0u);
    EXPECT_EQ(at(5, 9), 0u);
    // Each of the 3 source pixels becomes a 3 x 3 block, so 27 pixels are painted and all others
    // must be zero.
    EXPECT_EQ(std::count(img.rgba.begin(), img.rgba.end(), 0u), 16 * 16 - 27);
    // A refused size and an empty sprite both come back as an image of width 0.
    for (int bad : {4, 7, 1025}) EXPECT_EQ(eng::iconImage(strip(), bad).w, 0) << bad;
    EXPECT_EQ(eng::iconImage(eng::SpriteAsset{}, 64).w, 0);
}

TEST(Icon, SvgHasOneRectPerRunOfAColour) {
    const std::string svg = eng::iconSvg(strip());
    // The view is 3 + 2 units square: the strip's width plus one unit of margin on each side. Its
    // single row is centred, so it lies at y = 2.
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 5 5\"", 0), 0u) << svg;
    EXPECT_NE(svg.find("<rect x=\"1\" y=\"2\" width=\"2\" height=\"1\" fill=\"#ff0000\"/>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<rect x=\"3\" y=\"2\" width=\"1\" height=\"1\" fill=\"#00ff00\" fill-opacity=\"0.502\"/>"),
              std::string::npos)
        << svg;
    size_t rects = 0;
    for (size_t at = svg.find("<rect"); at != std::string::npos; at = svg.find("<rect", at + 1)) ++rects;
    EXPECT_EQ(rects, 2u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace

/*
 * Turns a packed-pixel sprite into an icon, either as a bitmap or as SVG text. The bitmap path
 * picks a whole-number scale and copies each sprite pixel into a k by k block; the SVG path keeps
 * sprite units and leaves scaling to the viewer. Both centre the sprite in a square.
 */
#include "engine/icon.h"

#include <algorithm>
#include <cstdio>

namespace eng {

SpriteAsset iconImage(const SpriteAsset& s, int size) {
    SpriteAsset out;
    out.name = s.name + "_icon";
    const int side = std::max(s.w, s.h);
    if (size < 8 || size > 1024 || side <= 0) return out;
    // A 14 by 10 sprite at size 64 gives k = 64 / 16 = 4, so it covers 56 by 40 pixels at offset
    // (4, 12).
    const int k = size / (side + 2);  // keep a pixel of margin at the larger scale
    if (k < 1) return out;
    out.w = out.h = size;
    out.rgba.assign(size_t(size) * size, 0);
    const int ox = (size - s.w * k) / 2, oy = (size - s.h * k) / 2;
    for (int y = 0; y < s.h * k; ++y)
        for (int x = 0; x < s.w * k; ++x)
            out.rgba[size_t(oy + y) * size + (ox + x)] = s.rgba[size_t(y / k) * s.w + (x / k)];
    return out;
}

std::string iconSvg(const SpriteAsset& s) {
    const int side = std::max(s.w, s.h) + 2;
    const int ox = (side - s.w) / 2, oy = (side - s.h) / 2;
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(side) + " " +
                      std::to_string(side) + "\" width=\"256\" height=\"256\" shape-rendering=\"crispEdges\">\n";
    char buf[128];
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w;) {
            const uint32_t c = s.rgba[size_t(y) * s.w + x];
            // Equal neighbours in a row merge into one rect, and x then jumps by the whole run,
            // which is why the loop header has no increment.
            int run = 1;
            while (x + run < s.w && s.rgba[size_t(y) * s.w + x + run] == c) ++run;
            // The low byte is alpha and the upper three are the RGB written as hex.
            if ((c & 0xff) != 0) {
                std::snprintf(buf, sizeof buf, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06x\"",
                              ox + x, oy + y, run, unsigned(c >> 8));
                out += buf;
                if ((c & 0xff) != 0xff) {
                    std::snprintf(buf, sizeof buf, " fill-opacity=\"%.3f\"", (c & 0xff) / 255.0);
                    out += buf;
                }
                out += "/>\n";
            }
            x += run;
        }
    return out + "</svg>\n";
}

}  // namespace eng

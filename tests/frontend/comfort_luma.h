#pragma once
// How bright the screen is, place by place, frame after frame: the draw list
// painted coarsely (one sample every 4 units) with the sprites' own pixels,
// and brightness changes counted per 32 x 32 tile.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets.h"
#include "engine/render.h"
#include "engine/world.h"

namespace lumatest {

constexpr int kStep = 4;                 // logical units per sample
constexpr int kW = 640 / kStep, kH = 360 / kStep;
constexpr int kTile = 8;                 // samples per tile side
constexpr int kTilesX = kW / kTile, kTilesY = (kH + kTile - 1) / kTile;

inline float luminance(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

// The mean brightness of every tile, 0 (black) to 1 (white).
inline std::vector<float> tiles(const eng::DrawList& list) {
    std::vector<float> px(size_t(kW * kH), 0.0f);
    for (const eng::DrawItem& it : list.items) {
        if (it.kind != eng::DrawItem::Quad) continue;
        const eng::Vec2 o = it.corners[0];
        const eng::Vec2 e1{it.corners[1].x - o.x, it.corners[1].y - o.y};
        const eng::Vec2 e2{it.corners[3].x - o.x, it.corners[3].y - o.y};
        const float det = e1.x * e2.y - e1.y * e2.x;
        if (std::fabs(det) < 1e-6f) continue;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const eng::Vec2& c : it.corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        const eng::SpriteAsset* a = it.sprite >= 0 ? eng::assets().sprite(it.sprite) : nullptr;
        const int x0 = std::max(0, int(minX / kStep)), x1 = std::min(kW - 1, int(maxX / kStep));
        const int y0 = std::max(0, int(minY / kStep)), y1 = std::min(kH - 1, int(maxY / kStep));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px0 = (float(x) + 0.5f) * kStep - o.x, py0 = (float(y) + 0.5f) * kStep - o.y;
                const float s = (px0 * e2.y - py0 * e2.x) / det, t = (e1.x * py0 - e1.y * px0) / det;
                if (s < 0 || s > 1 || t < 0 || t > 1) continue;
                float r = it.color.r, g = it.color.g, b = it.color.b, al = it.color.a;
                if (a && a->w > 0 && a->h > 0) {
                    const float u = it.u0 + s * (it.u1 - it.u0), v = it.v0 + t * (it.v1 - it.v0);
                    const int tx = std::clamp(int(u * float(a->w)), 0, a->w - 1);
                    const int ty = std::clamp(int((1 - v) * float(a->h)), 0, a->h - 1);
                    const uint32_t c = a->rgba[size_t(ty * a->w + tx)];
                    r *= float((c >> 24) & 255) / 255;
                    g *= float((c >> 16) & 255) / 255;
                    b *= float((c >> 8) & 255) / 255;
                    al *= float(c & 255) / 255;
                }
                al = std::clamp(al, 0.0f, 1.0f);
                float& p = px[size_t(y * kW + x)];
                p = p * (1 - al) + luminance(std::min(r, 1.0f), std::min(g, 1.0f), std::min(b, 1.0f)) * al;
            }
    }
    std::vector<float> out(size_t(kTilesX * kTilesY), 0.0f);
    std::vector<int> n(out.size(), 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            size_t t = size_t((y / kTile) * kTilesX + std::min(x / kTile, kTilesX - 1));
            out[t] += px[size_t(y * kW + x)];
            n[t] += 1;
        }
    for (size_t t = 0; t < out.size(); ++t) out[t] /= float(std::max(1, n[t]));
    return out;
}

// Counts the changes of one brightness trace: a change is a swing of at
// least `threshold` against the way it went last (a rise after a fall, or a
// fall after a rise; the first swing counts too). Returns the most changes in
// any 60 frames (one second at 60 ticks).
inline int mostChangesPerSecond(const std::vector<float>& trace, float threshold = 0.1f) {
    std::vector<size_t> at;
    if (trace.empty()) return 0;
    float extreme = trace[0];
    int dir = 0;
    for (size_t i = 1; i < trace.size(); ++i) {
        const float v = trace[i];
        if (dir > 0 && v > extreme) extreme = v;
        if (dir < 0 && v < extreme) extreme = v;
        if (dir == 0) {
            if (std::fabs(v - extreme) >= threshold) {
                dir = v > extreme ? 1 : -1;
                extreme = v;
                at.push_back(i);
            }
        } else if (dir > 0 && extreme - v >= threshold) {
            dir = -1;
            extreme = v;
            at.push_back(i);
        } else if (dir < 0 && v - extreme >= threshold) {
            dir = 1;
            extreme = v;
            at.push_back(i);
        }
    }
    int most = 0;
    for (size_t i = 0; i < at.size(); ++i) {
        size_t j = i;
        while (j < at.size() && at[j] < at[i] + 60) ++j;
        most = std::max(most, int(j - i));
    }
    return most;
}

struct Measure {
    int changesPerSecond = 0;  // the most in one second of any tile
    float step = 0;            // the largest change of a tile from one frame to the next
};

// Ticks `frames` times, painting each frame, and follows every tile.
inline Measure measureScreen(eng::World& w, int frames) {
    std::vector<std::vector<float>> traces(size_t(kTilesX * kTilesY));
    eng::DrawList list;
    for (int f = 0; f < frames; ++f) {
        w.tick();
        eng::buildDrawList(w, list);
        std::vector<float> t = tiles(list);
        for (size_t i = 0; i < t.size(); ++i) traces[i].push_back(t[i]);
    }
    Measure m;
    for (const auto& tr : traces) {
        m.changesPerSecond = std::max(m.changesPerSecond, mostChangesPerSecond(tr));
        for (size_t i = 1; i < tr.size(); ++i) m.step = std::max(m.step, std::fabs(tr[i] - tr[i - 1]));
    }
    return m;
}

}  // namespace lumatest

// The desktop painter drawing N sprites per frame into the offscreen software
// renderer at 1280 x 720 (the window at scale 2): projectiles of one texture,
// each turned its own way, as a crowded attack shows them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/assets.h"
#include "engine/log.h"
#include "engine/sdl/backend.h"
#include "engine/sdl/painter.h"

namespace {

// Builds a round 16 x 16 sprite and registers it. The centre lies between pixels at 7.5, so pixel
// (1, 7) gives 42.25 + 0.25 = 42.5 and is filled, while (0, 7) gives 56.5 and stays zero.
eng::SpriteId bulletSprite() {
    eng::SpriteAsset s;
    s.name = "draw_bench_bullet";
    s.w = s.h = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
            s.rgba.push_back(dx * dx + dy * dy < 56 ? 0xFFE0E0FFu : 0x00000000u);
        }
    return eng::assets().addSprite(s);
}

// Builds the draw list once and paints that same list in each iteration, so the timing covers
// paint alone and not the setup.
void BM_DrawSprites(benchmark::State& state) {
    const int n = int(state.range(0));
    eng::debugLog().echo = false;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
    if (!r) {
        state.SkipWithError("no software renderer");
        return;
    }
    std::string err;
    eng::sdl::Painter painter(r, eng::sdl::findFont("", err), [surf] { return surf; });
    eng::DrawList list;
    list.clear = eng::Color::rgb(0, 0, 0);
    const eng::SpriteId sprite = bulletSprite();
    // The fixed seed gives the same layout on every run, so results can be compared.
    std::minstd_rand rng(12345);
    auto u = [&] { return float(double(rng()) / 2147483647.0); };
    for (int i = 0; i < n; ++i) {
        eng::DrawItem it;
        it.sprite = sprite;
        it.color = eng::Color::rgb(255, 255, 255);
        // Centres fall within 40 to 600 by 20 to 340, so a sprite reaching at most about 11.3 from
        // its centre stays inside the 640 x 360 view.
        float cx = 40 + 560 * u(), cy = 20 + 320 * u(), a = 6.2831853f * u();
        // Half the side, 8, turned by the angle. At angle 0, c is 8 and s is 0, and the corners
        // run from (cx - 8, cy - 8) through (cx + 8, cy - 8) round the square.
        float c = std::cos(a) * 8, s = std::sin(a) * 8;
        it.corners[0] = {cx - c + s, cy - s - c};
        it.corners[1] = {cx + c + s, cy + s - c};
        it.corners[2] = {cx + c - s, cy + s + c};
        it.corners[3] = {cx - c - s, cy - s + c};
        list.items.push_back(it);
    }
    eng::sdl::View view;
    view.scale = 2;
    painter.paint(list, view);  // uploads the texture
    std::vector<double> ms;
    for (auto _ : state) {
        auto a = std::chrono::steady_clock::now();
        painter.paint(list, view);
        auto b = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        state.SetIterationTime(ms.back() / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    // With 30 samples this is index 15, the upper of the two middle values.
    state.counters["median_ms"] = ms[ms.size() / 2];
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

}  // namespace

// Manual time makes the benchmark use the value passed to SetIterationTime.
BENCHMARK(BM_DrawSprites)->Arg(1000)->Arg(10000)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

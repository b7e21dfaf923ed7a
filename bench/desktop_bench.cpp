// The desktop program's parts on SDL's offscreen video driver, as a run
// without a display uses them: the game's content and its menu scene, the
// window with its renderer and painter, and N projectiles live (copies of a
// template with a sprite, a mover and a box collider, turned every way),
// ticked and drawn for 300 frames. Reports the resident memory at the end and
// at its peak, and the mean time of a frame (tick, draw list, paint, present).
// Run it alone so the memory figures are this program's own:
//   heartbox_bench --benchmark_filter=DesktopRun
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <string>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/sdl/backend.h"
#include "engine/world.h"
#include "game/content.h"
#include "game/game.h"
#include "game/scenes.h"

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double statusMb(const std::string& key) {
    std::ifstream f("/proc/self/status");
    std::string k;
    double kb = 0;
    while (f >> k) {
        if (k == key + ":") {
            f >> kb;
            return kb / 1024;
        }
        std::getline(f, k);
    }
    return 0;
}

class Drifter : public eng::ComponentT<Drifter> {
public:
    eng::Vec2 velocity;
    void Update() override {
        eng::Vec3& p = transform().localPosition;
        p.x += velocity.x * float(eng::World::kTickSeconds);
        p.y += velocity.y * float(eng::World::kTickSeconds);
        // Round the screen and back, so every projectile stays in the picture.
        if (p.x < 20 || p.x > 620) velocity.x = -velocity.x;
        if (p.y < 20 || p.y > 340) velocity.y = -velocity.y;
    }
};

void BM_DesktopRun(benchmark::State& state) {
    const int n = int(state.range(0));
    eng::debugLog().echo = false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    for (auto _ : state) {
        eng::World w(1);
        game::init(game::Config{});
        game::registerScenes(w.scenes());
        w.loadSceneNow("SampleScene");
        std::string err;
        eng::sdl::WindowOptions opt;
        opt.fontFile = eng::sdl::findFont("", err);
        eng::sdl::Desktop desk;
        if (!desk.open(opt, err)) {
            state.SkipWithError(("no offscreen window: " + err).c_str());
            return;
        }
        eng::sdl::MixerAudio mixer;
        const bool sound = mixer.open();
        if (sound) eng::audio().setDevice(&mixer);
        eng::GameObject& t = w.createTemplate("bench_projectile");
        t.add<Drifter>();
        t.add<eng::SpriteRenderer>().sprite = game::sprite("shot");
        t.get<eng::SpriteRenderer>()->color = eng::Color::rgb(255, 255, 255);
        t.add<eng::BoxCollider>().setSize({8, 8});
        std::minstd_rand rng(12345);
        auto u = [&] { return float(double(rng()) / 2147483647.0); };
        for (int i = 0; i < n; ++i) {
            const float a = 6.2831853f * u();
            eng::GameObject& o = w.instantiate(t, {40 + 560 * u(), 30 + 300 * u(), 0},
                                               eng::Orient::fromDegrees(a * 57.29578f));
            o.get<Drifter>()->velocity = {60 * std::cos(a), 60 * std::sin(a)};
        }
        constexpr int kFrames = 300;
        double sumMs = 0;
        for (int f = 0; f < kFrames; ++f) {
            const auto a = std::chrono::steady_clock::now();
            w.tick();
            eng::DrawList list;
            eng::buildDrawList(w, list);
            desk.present(list);
            sumMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
        }
        state.SetIterationTime(sumMs / 1000);
        state.counters["frame_ms"] = sumMs / kFrames;
        state.counters["rss_mb"] = statusMb("VmRSS");
        state.counters["peak_mb"] = statusMb("VmHWM");
        state.counters["sound"] = sound ? 1 : 0;
        eng::audio().setDevice(nullptr);
    }
}

}  // namespace

BENCHMARK(BM_DesktopRun)->Arg(0)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

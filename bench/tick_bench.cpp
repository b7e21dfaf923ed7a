// The bullet workload through the engine's real object, behaviour and
// collider path: projectiles are copies of a template with a mover behaviour
// and a 16 x 16 box collider; the heart is a hexagon with a trigger listener;
// removal is destruction, replacement is instantiation.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
// Bullets spawn inside this rectangle and are replaced on reaching the bounds that their direction
// tests.
constexpr float kXMin = 40, kXMax = 600, kYMin = 20, kYMax = 340;

// The state of one benchmark run: random source, counters and the template that spawn copies.
// `tmpl` must be set before the first spawn, which dereferences it.
struct Workload {
    std::minstd_rand rng{12345};
    long hits = 0;
    long respawns = 0;
    eng::GameObject* tmpl = nullptr;
    double u() { return double(rng()) / 2147483647.0; }
    void spawn();
};
// Gives the components access to the current run's Workload. It must be set before the first tick,
// since bullets and the hit counter use it without a null test.
Workload* g_work = nullptr;

class BenchBullet : public eng::ComponentT<BenchBullet> {
public:
    // The direction is the transform's rotation; only what the transform lacks is kept here.
    float v = 0;
    // Either 1 or -1: the sign of travel along the local x axis, and the choice of which bounds
    // are tested.
    int dir = 1;
    float step = 0;  // v * dir * dt, fixed for the bullet's life
    double age = 0;
    void Update() override {
        age += kDt;
        // Eight seconds is about 480 updates. The return keeps an expired bullet from being moved
        // and replaced a second time in the same update.
        if (age >= 8) { replace(); return; }
        eng::Transform& t = transform();
        t.translateLocal({step, 0});
        // A reference taken after the move, so the tests below see the new position.
        const eng::Vec3& p = t.localPosition;
        // Both walls are tested and one picked, without a branch on the random direction.
        const bool pastHigh = (p.x >= kXMax) | (p.y >= kYMax);
        const bool pastLow = (p.x <= kXMin) | (p.y <= kYMin);
        if (dir == 1 ? pastHigh : pastLow) replace();
    }

private:
    // One bullet out and one in keeps the number at n throughout the run. After the destroy call
    // only g_work is used, not this component's own fields.
    void replace() {
        eng::world().destroy(gameObject());
        g_work->spawn();
        ++g_work->respawns;
    }
};

class HitCounter : public eng::ComponentT<HitCounter> {
public:
    // Asks for contact callbacks; the bullets don't override this.
    bool wantsContacts() const override { return true; }
    void OnTriggerEnter(eng::ObjRef) override { ++g_work->hits; }
};

// Takes five random numbers in a fixed order: x, y, angle, speed, direction. Changing that order
// or adding a draw changes the whole workload for the same seed.
void Workload::spawn() {
    float x = float(kXMin + (kXMax - kXMin) * u());
    float y = float(kYMin + (kYMax - kYMin) * u());
    double theta = 2 * M_PI * u();
    float v = float(60 + 140 * u());
    int dir = u() < 0.5 ? 1 : -1;
    // A rotation matrix row by row: cos, -sin, sin, cos. An angle of 0 gives the identity.
    eng::Orient r{float(std::cos(theta)), float(-std::sin(theta)), float(std::sin(theta)), float(std::cos(theta))};
    eng::GameObject& o = eng::world().instantiate(*tmpl, {x, y, 0}, r);
    auto* b = o.get<BenchBullet>();
    b->v = v;
    b->dir = dir;
    // The template's step is 0, so a copy stands still until this is set. A speed of 120 with dir
    // -1 gives -2 units per update.
    b->step = v * float(dir) * float(kDt);
}

// Each iteration builds a fresh world, lets it run for 60 ticks untimed, then times 600 ticks one
// by one.
void BM_BulletTick(benchmark::State& state) {
    const int n = int(state.range(0));
    eng::debugLog().echo = false;
    for (auto _ : state) {
        eng::World w(1);
        Workload work;
        g_work = &work;
        eng::GameObject& heart = w.create("heart");
        heart.transform.localPosition = {320, 180, 0};
        auto& poly = heart.add<eng::PolygonCollider>();
        // Six corners 60 degrees apart at radius 8, starting at (8, 0), then about (4, 6.93).
        for (int k = 0; k < 6; ++k)
            poly.points.push_back({8 * std::cos(float(k) * float(M_PI) / 3), 8 * std::sin(float(k) * float(M_PI) / 3)});
        heart.add<HitCounter>();
        eng::GameObject& t = w.createTemplate("bullet");
        t.add<BenchBullet>();
        auto& box = t.add<eng::BoxCollider>();
        box.size = {16, 16};
        work.tmpl = &t;
        for (int i = 0; i < n; ++i) work.spawn();
        for (int i = 0; i < 60; ++i) w.tick();
        // Reset after the warm-up, so the reported counts belong to the 600 timed ticks only.
        work.hits = 0;
        work.respawns = 0;
        std::vector<double> ms;
        ms.reserve(600);
        for (int i = 0; i < 600; ++i) {
            auto a = std::chrono::steady_clock::now();
            w.tick();
            auto b = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        }
        double sum = 0;
        for (double m : ms) sum += m;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        // Condenses the final bullet positions into one number, so a change in simulation
        // behaviour can show up beside the timings. The component test leaves out the heart.
        double sumX = 0;
        for (eng::GameObject* o : w.objects())
            if (o->get<BenchBullet>()) sumX += o->transform.localPosition.x;
        // The iteration's time is the sum of all 600 ticks, in seconds; the cost of a single tick
        // is in the counters.
        state.SetIterationTime(sum / 1000.0);
        state.counters["mean_ms"] = sum / 600;
        // With 600 samples the median is the mean of the two middle ones, at indexes 299 and 300.
        state.counters["median_ms"] = (sorted[299] + sorted[300]) / 2;
        state.counters["hits"] = double(work.hits);
        state.counters["respawns"] = double(work.respawns);
        state.counters["sum_x"] = sumX;
        // `work` ends with this iteration, so the global must not keep pointing at it.
        g_work = nullptr;
    }
}

}  // namespace

BENCHMARK(BM_BulletTick)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Defines main for the benchmark program, so another source linked into it must not define one as
// well.
BENCHMARK_MAIN();

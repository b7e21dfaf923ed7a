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

// What one run of the workload gives: the per-tick times and the results that
// show it did the same work.
struct RunResult {
    double meanMs = 0, medianMs = 0;
    long hits = 0, respawns = 0;
    double sumX = 0;
};

RunResult summarise(std::vector<double>& ms) {
    RunResult r;
    for (double m : ms) r.meanMs += m;
    r.meanMs /= double(ms.size());
    std::sort(ms.begin(), ms.end());
    r.medianMs = (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    return r;
}

constexpr int kWarmTicks = 60, kTimedTicks = 600;

RunResult engineRun(int n) {
    eng::World w(1);
    Workload work;
    g_work = &work;
    eng::GameObject& heart = w.create("heart");
    heart.transform.localPosition = {320, 180, 0};
    auto& poly = heart.add<eng::PolygonCollider>();
    for (int k = 0; k < 6; ++k)
        poly.points.push_back({8 * std::cos(float(k) * float(M_PI) / 3), 8 * std::sin(float(k) * float(M_PI) / 3)});
    heart.add<HitCounter>();
    eng::GameObject& t = w.createTemplate("bullet");
    t.add<BenchBullet>();
    auto& box = t.add<eng::BoxCollider>();
    box.setSize({16, 16});
    work.tmpl = &t;
    for (int i = 0; i < n; ++i) work.spawn();
    for (int i = 0; i < kWarmTicks; ++i) w.tick();
    work.hits = 0;
    work.respawns = 0;
    std::vector<double> ms;
    ms.reserve(kTimedTicks);
    for (int i = 0; i < kTimedTicks; ++i) {
        auto a = std::chrono::steady_clock::now();
        w.tick();
        auto b = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
    }
    RunResult r = summarise(ms);
    for (eng::GameObject* o : w.objects())
        if (o->get<BenchBullet>()) r.sumX += o->transform.localPosition.x;
    r.hits = work.hits;
    r.respawns = work.respawns;
    g_work = nullptr;
    return r;
}

void putCounters(benchmark::State& state, const RunResult& r) {
    state.counters["mean_ms"] = r.meanMs;
    state.counters["median_ms"] = r.medianMs;
    state.counters["hits"] = double(r.hits);
    state.counters["respawns"] = double(r.respawns);
    state.counters["sum_x"] = r.sumX;
}

void BM_BulletTick(benchmark::State& state) {
    eng::debugLog().echo = false;
    for (auto _ : state) {
        const RunResult r = engineRun(int(state.range(0)));
        state.SetIterationTime(r.meanMs * kTimedTicks / 1000.0);
        putCounters(state, r);
    }
}

// The same workload as a plain single-threaded loop over packed arrays in
// double precision, no engine: what the tick would cost with nothing but the
// work itself. It gives the workload's reference hits, respawns and sum of x.
class PlainBullets {
public:
    explicit PlainBullets(int n) : n_(n) {
        // One block, each array a few cache lines past a 4 KiB boundary from
        // the last: arrays that all start on one page offset make the
        // processor take stores to one for loads from another (4K aliasing).
        const size_t stride = (size_t(n) * sizeof(double) + 4095) / 4096 * 4096 + 192;
        block_.resize(stride * kArrays / sizeof(double) + 8);
        double* p = block_.data();
        for (double** a : {&x_, &y_, &c_, &s_, &step_, &age_}) {
            *a = p;
            p += stride / sizeof(double);
        }
        dir_.resize(size_t(n));
        touching_.resize(size_t(n));
        for (int i = 0; i < n; ++i) spawn(i);
    }
    void tick() {
        for (int i = 0; i < n_; ++i) {
            const double age = age_[i] + kDt;
            bool dead = age >= 8;
            if (!dead) {
                age_[i] = age;
                const double x = x_[i] + c_[i] * step_[i], y = y_[i] + s_[i] * step_[i];
                x_[i] = x;
                y_[i] = y;
                dead = dir_[i] == 1 ? (x >= kXMax || y >= kYMax) : (x <= kXMin || y <= kYMin);
                if (!dead) {
                    const bool hit = overlaps(x, y, c_[i], s_[i]);
                    if (hit && !touching_[i]) ++hits;
                    touching_[i] = hit;
                }
            }
            if (dead) {
                spawn(i);
                ++respawns;
            }
        }
    }
    double sumX() const {
        double s = 0;
        for (int i = 0; i < n_; ++i) s += x_[i];
        return s;
    }
    long hits = 0, respawns = 0;

private:
    static constexpr int kArrays = 6;
    double u() { return double(rng_()) / 2147483647.0; }
    void spawn(int i) {
        x_[i] = kXMin + (kXMax - kXMin) * u();
        y_[i] = kYMin + (kYMax - kYMin) * u();
        const double theta = 2 * M_PI * u();
        const double v = 60 + 140 * u();
        dir_[size_t(i)] = u() < 0.5 ? 1 : -1;
        c_[i] = std::cos(theta);
        s_[i] = std::sin(theta);
        step_[i] = v * dir_[size_t(i)] * kDt;
        age_[i] = 0;
        touching_[size_t(i)] = 0;
    }
    // Separating axes: the box's two edge normals and the hexagon's three.
    static bool overlaps(double x, double y, double c, double s) {
        // Far from the heart (the box's and the hexagon's round bounds apart,
        // with a unit to spare) nothing can touch: most bullets stop here.
        constexpr double reach = 8 * 1.4142135623730951 + 8 + 1;
        const double dx = x - 320, dy = y - 180;
        if (dx * dx + dy * dy > reach * reach) return false;
        static const Hex hex;
        constexpr double h = 8;
        const double bx[4] = {x + c * -h - s * -h, x + c * h - s * -h, x + c * h - s * h, x + c * -h - s * h};
        const double by[4] = {y + s * -h + c * -h, y + s * h + c * -h, y + s * h + c * h, y + s * -h + c * h};
        auto separated = [&](double nx, double ny) {
            double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
            for (int k = 0; k < 4; ++k) {
                const double d = bx[k] * nx + by[k] * ny;
                a0 = std::min(a0, d);
                a1 = std::max(a1, d);
            }
            for (int k = 0; k < 6; ++k) {
                const double d = hex.x[k] * nx + hex.y[k] * ny;
                b0 = std::min(b0, d);
                b1 = std::max(b1, d);
            }
            return a0 > b1 || a1 < b0;
        };
        if (separated(c, s) || separated(-s, c)) return false;
        for (int k = 0; k < 3; ++k) {
            const double ex = hex.x[k + 1] - hex.x[k], ey = hex.y[k + 1] - hex.y[k];
            if (separated(-ey, ex)) return false;
        }
        return true;
    }
    struct Hex {
        double x[6], y[6];
        Hex() {
            for (int k = 0; k < 6; ++k) {
                x[k] = 320 + 8 * std::cos(k * M_PI / 3);
                y[k] = 180 + 8 * std::sin(k * M_PI / 3);
            }
        }
    };
    int n_;
    std::minstd_rand rng_{12345};
    std::vector<double> block_;
    double *x_ = nullptr, *y_ = nullptr, *c_ = nullptr, *s_ = nullptr, *step_ = nullptr, *age_ = nullptr;
    std::vector<int> dir_;
    std::vector<char> touching_;
};

RunResult plainRun(int n) {
    PlainBullets b(n);
    for (int i = 0; i < kWarmTicks; ++i) b.tick();
    b.hits = b.respawns = 0;
    std::vector<double> ms;
    ms.reserve(kTimedTicks);
    for (int i = 0; i < kTimedTicks; ++i) {
        auto a = std::chrono::steady_clock::now();
        b.tick();
        auto e = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(e - a).count());
    }
    RunResult r = summarise(ms);
    r.hits = b.hits;
    r.respawns = b.respawns;
    r.sumX = b.sumX();
    return r;
}

void BM_PlainTick(benchmark::State& state) {
    for (auto _ : state) {
        const RunResult r = plainRun(int(state.range(0)));
        state.SetIterationTime(r.meanMs * kTimedTicks / 1000.0);
        putCounters(state, r);
    }
}

// The engine's tick and the plain loop taken in turns, three rounds, so a busy
// machine slows both alike: the per-tick medians and the median of the
// rounds' ratios (ours / plain: how many times the plain loop is faster).
void BM_TickBesidePlain(benchmark::State& state) {
    eng::debugLog().echo = false;
    const int n = int(state.range(0));
    for (auto _ : state) {
        std::vector<double> ours, plain, ratios;
        for (int round = 0; round < 3; ++round) {
            ours.push_back(engineRun(n).medianMs);
            plain.push_back(plainRun(n).medianMs);
            ratios.push_back(ours.back() / plain.back());
        }
        for (auto* v : {&ours, &plain, &ratios}) std::sort(v->begin(), v->end());
        state.SetIterationTime(ours[1] * kTimedTicks / 1000.0);
        state.counters["ours_ms"] = ours[1];
        state.counters["plain_ms"] = plain[1];
        state.counters["ratio"] = ratios[1];
    }
}

}  // namespace

BENCHMARK(BM_BulletTick)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTick)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickBesidePlain)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Defines main for the benchmark program, so another source linked into it must not define one as
// well.
BENCHMARK_MAIN();

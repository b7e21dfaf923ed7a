// A whole visit of the wave arena, headless: a scripted player that is healed
// every second, answers the quiz and crosses the checkerboard, through wave
// 40. Reports how much faster than real time the visit runs, and the slowest
// tick of the endless phase.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/world.h"
#include "game/arena/wave/att_controller.h"
#include "game/arena/wave/bonus_round.h"
#include "game/arena/wave/new_arena_contr.h"
#include "game/attacks/wave/wave_0_4.h"
#include "game/attacks/wave/wave_15_19.h"
#include "game/game.h"
#include "game/scenes.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Visit {
    eng::World w{7};
    game::NewArenaContr* ctl = nullptr;
    game::AttController* ac = nullptr;

    Visit() {
        game::init(game::Config{});
        game::registerScenes(w.scenes());
        w.loadSceneNow("WaveArena");
        ctl = w.find("Canvas")->get<game::NewArenaContr>();
        ac = w.find("Canvas")->get<game::AttController>();
    }
    // What the player does this tick.
    void play(uint64_t tick) {
        if (tick % 60 == 0) ctl->Heal();
        auto* quiz = static_cast<game::BonusRaund*>(ac->Attacks[14].get());
        if (quiz->enabled && tick % 60 == 30) quiz->IsAnswered(1);
        auto* board = static_cast<game::Shahki*>(ac->Attacks[2].get());
        if (board->enabled && tick % 30 == 0) {
            eng::GameObject* end = board->pos[(tick / 30) % 2 == 0 ? 0 : 1].get();
            if (end) ctl->Hurt->transform.setPosition(end->transform.position());
        }
    }
};

// Each tick's wall time, the slowest one of the endless phase kept.
void BM_WaveVisitTo40(benchmark::State& st) {
    for (auto _ : st) {
        Visit v;
        double worstEndless = 0;
        int worstAt = 0;
        uint64_t ticks = 0;
        const auto start = Clock::now();
        while (v.ac->AttNum <= 40 && ticks < 60ull * 60 * 60) {
            v.play(ticks);
            const auto t0 = Clock::now();
            v.w.tick();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            if (v.ac->AttNum > game::AttController::kFixed && ms > worstEndless) {
                worstEndless = ms;
                worstAt = v.ac->AttNum - 1;
            }
            ++ticks;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        st.SetIterationTime(wall);
        st.counters["simulated_s"] = double(ticks) / 60;
        st.counters["x_real_time"] = double(ticks) / 60 / wall;
        st.counters["worst_endless_tick_ms"] = worstEndless;
        st.counters["worst_at_wave"] = worstAt;
        st.counters["defeated"] = v.ctl->IsGameOver ? 1 : 0;
    }
}
BENCHMARK(BM_WaveVisitTo40)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// BlasterV2 with its spawn wait at the floor, run for its 30 seconds.
void BM_BlasterV2AtItsFloor(benchmark::State& st) {
    for (auto _ : st) {
        Visit v;
        auto* a = static_cast<game::BlasterV2*>(v.ac->Attacks[17].get());
        a->Iter = 20;
        v.ac->AttNum = 21;
        v.ctl->TimreBeforeAttack = 0;
        v.ctl->cancelInvoke("MainMenu");
        v.w.tick();
        v.ctl->MainMenu();
        double worst = 0;
        size_t most = 0;
        for (int t = 0; t < 60 * 30; ++t) {
            v.play(uint64_t(t));
            const auto t0 = Clock::now();
            v.w.tick();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            most = std::max(most, v.w.objectCount());
        }
        st.SetIterationTime(worst / 1000);
        st.counters["worst_tick_ms"] = worst;
        st.counters["most_objects"] = double(most);
        st.counters["spawn_wait_s"] = game::BlasterV2::spawnWait(a->Iter);
    }
}
BENCHMARK(BM_BlasterV2AtItsFloor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once
// The real wave arena scene in a world of its own, with an in-memory store,
// and a stand-in attack for the sequencer's table.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/arena/wave/att_controller.h"
#include "game/arena/wave/bonus.h"
#include "game/arena/wave/new_arena_contr.h"
#include "game/arena/wave/score_counter.h"
#include "game/attacks/common/attack_base.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/game.h"
#include "game/scenes.h"

namespace wave_support {

// A wave that only lasts: it ends after `length` seconds and notes when it
// started and which achievements had been reported by then.
class StandInWave : public eng::ComponentT<StandInWave, game::WaveAttack> {
public:
    double length = 3;
    int starts = 0;
    std::vector<size_t> unlockedAtStart;
    void StartAttack() override {
        ++starts;
        unlockedAtStart.push_back(game::services().unlocked().size());
        invoke("EndAttack", length, [this] { EndAttack(); });
    }
};

struct WaveScene {
    eng::World w;
    game::NewArenaContr* ctl = nullptr;
    game::ScoreContrl* sc = nullptr;
    game::AttController* ac = nullptr;
    game::BonusGenerator* bg = nullptr;
    StandInWave* wave = nullptr;

    // `prefs` runs on the fresh store before the scene is built. Every table
    // slot runs the one stand-in wave of `waveLength` seconds.
    // A negative `waveLength` keeps the scene's own attacks.
    explicit WaveScene(double waveLength = 3, uint64_t seed = 5, const std::function<void()>& prefs = {},
                       const std::string& adsProvider = "intermission")
        : w(seed) {
        game::Config cfg;
        cfg.adsProvider = adsProvider;
        game::init(cfg);
        eng::audio().setMasterVolume(1);
        // English with sound on unless the test sets its own store.
        if (prefs) prefs();
        else game::prefs().Set({{"Rus", 0}, {"Snd", 1}});
        w.scenes().add(4, "WaveArena", game::buildWaveArena);
        w.loadSceneNow("WaveArena");
        eng::GameObject* canvas = w.find("Canvas");
        ctl = canvas->get<game::NewArenaContr>();
        sc = canvas->get<game::ScoreContrl>();
        ac = canvas->get<game::AttController>();
        bg = canvas->get<game::BonusGenerator>();
        if (waveLength >= 0) {
            wave = &w.find("Attacker")->add<StandInWave>();
            wave->length = waveLength;
            for (auto& slot : ac->Attacks) slot = wave->ref<game::Attack>();
        }
        w.tick();  // Start: the first countdown step
    }

    void run(double seconds) { w.ticks(int(std::lround(seconds * 60))); }
    std::string text(const char* name) const {
        eng::GameObject* o = w.find(name);
        if (!o) return "<hidden>";
        auto* t = o->get<eng::Text>();
        return t ? t->text : "<no text>";
    }
    eng::GameObject* heart() const { return ctl->Hurt.get(); }
    eng::GameObject* box() const { return ctl->BigPlane.get(); }
    // Live copies of a template by the template's name.
    std::vector<eng::GameObject*> copies(const std::string& name) const {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* o : w.objects())
            if (o->name() == name + "(Clone)" && !o->isDestroying()) out.push_back(o);
        return out;
    }
    // Runs until the wave counter shows `n` (the countdown before wave n).
    void runToCountdown(int n) {
        for (int i = 0; i < 60 * 600 && ctl->AC->AttNum + 1 != n; ++i) w.tick();
        w.tick();
    }
    // Walks the heart onto an object, as the player would.
    void touch(eng::GameObject* o) {
        heart()->transform.setPosition(o->transform.position());
        w.tick();
    }
    // Ends the countdown now, so the wave of attack number `n` starts.
    game::Attack* startWave(int n) {
        ac->AttNum = n;
        ctl->TimreBeforeAttack = 0;
        cancelCountdown();
        ctl->MainMenu();
        return ac->Attacks[size_t(game::AttController::tableNumber(n))].get();
    }
    void cancelCountdown() { ctl->cancelInvoke("MainMenu"); }
    // Ticks until `a` has ended (at most `limit` seconds); the seconds it took.
    double runToEnd(game::Attack* a, double limit) {
        double t0 = w.time();
        for (int i = 0; i < int(limit * 60) + 2 && a->enabled; ++i) w.tick();
        return w.time() - t0;
    }
    // Nothing hurts the heart any more (its hits are not the point here).
    void shield() { ctl->Hp = 1000000; ctl->HpMax = 1000000; }
    void hit(int damage) {
        ctl->Hp -= damage;
        ctl->HpChanged();
    }
};

}  // namespace wave_support

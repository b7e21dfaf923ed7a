#pragma once
// The real timed arena scene in a world of its own, with an in-memory store.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/arena/timed/arena_control.h"
#include "game/arena/timed/arena_s.h"
#include "game/frontend/prefs.h"
#include "game/frontend/services.h"
#include "game/game.h"
#include "game/heart/audio_manager.h"
#include "game/scenes.h"

namespace timed_support {

struct TimedScene {
    eng::World w;
    game::ArenaControl* ctl = nullptr;
    game::ArenaS* ar = nullptr;

    // `prefs` runs on the fresh store before the scene is built.
    explicit TimedScene(uint64_t seed = 5, const std::function<void()>& prefs = {},
                        const std::string& ads = "intermission")
        : w(seed) {
        game::Config cfg;
        cfg.adsProvider = ads;
        game::init(cfg);
        eng::audio().setMasterVolume(1);
        if (prefs) prefs();
        game::takePlayedSounds();
        game::registerScenes(w.scenes());
        w.loadSceneNow("TimedArena");
        ctl = w.find("Canvas")->get<game::ArenaControl>();
        ar = w.find("Attacker")->get<game::ArenaS>();
        w.tick();  // Start: the opening begins typing
    }

    void tap() {
        eng::InputFrame f;
        f.events.push_back({eng::InputEvent::TapNoPos, 0, 0, eng::Key::None});
        w.tick(f);
    }
    void run(double seconds) { w.ticks(int(std::lround(seconds * 60))); }
    // Taps the opening away and lets the spawner's Start run.
    void begin() {
        tap();
        tap();
        w.tick();
    }
    int count(const std::string& name) const {
        int n = 0;
        for (eng::GameObject* o : w.objects()) n += o->name() == name && !o->isDestroying();
        return n;
    }
    std::string text(const char* name) const {
        eng::GameObject* o = w.find(name);
        if (!o) return "<hidden>";
        auto* t = o->get<eng::Text>();
        return t ? t->text : "<no text>";
    }
    eng::GameObject* heart() const { return ar->hurt.get(); }
    // Nothing can hit the heart any more.
    void shield() { heart()->get<eng::PolygonCollider>()->enabled = false; }
    // Runs the clock until it shows `clock`.
    void runClockTo(const std::string& clock) {
        for (int i = 0; i < 60 * 60 * 20 && text("TimerCount") != clock; ++i) w.tick();
    }
};

}  // namespace timed_support

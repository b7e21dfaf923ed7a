/*
 * Keeps the current world in a global and drives its clocks and tick phases. A new world becomes
 * current and its destructor restores the previous one, so nested worlds must end in reverse
 * order. Handles resolve against whichever world is current.
 */
#include "engine/world.h"

#include <stdexcept>

#include "engine/world_state.h"

namespace eng {

World* detail::g_world = nullptr;

void detail::noWorld() { throw std::logic_error("no world is running"); }

using detail::g_world;

GameObject* resolveObject(ObjId id) {
    World* w = g_world;
    if (!w || !id.gen) return nullptr;
    const auto& slots = w->st_->slots;
    if (id.index >= slots.size()) return nullptr;
    const auto& s = slots[id.index];
    // A generation mismatch gives null, so a stale handle cannot reach a slot's later occupant.
    return s.gen == id.gen ? s.obj.get() : nullptr;
}

uint64_t currentTickForRoutines() { return world().tickCount(); }
double currentTimeForRoutines() { return world().time(); }
double currentRealTimeForRoutines() { return world().realTime(); }

World::World(uint64_t seed)
    : st_(std::make_unique<detail::WorldState>(*this)), random_(seed), looks_(seed ^ 0xA5A5A5A5ull) {
    static uint64_t serials = 0;
    st_->worldSerial = ++serials;
    previous_ = g_world;
    g_world = this;
}

World::~World() {
    // Cleared before the global is restored, so handles resolved during teardown still look in
    // this world.
    st_->clearScene();
    g_world = previous_;
}

void World::reseed(uint64_t seed) {
    random_.reseed(seed);
    // Keep this mask equal to the constructor's.
    looks_.reseed(seed ^ 0xA5A5A5A5ull);
}

void World::setClock(uint64_t tick, double time, double realTime, float scale) {
    tick_ = tick;
    time_ = time;
    realTime_ = realTime;
    setTimeScale(scale);
}

void World::tick(const InputFrame& in) {
    if (!inputHook) return step(in);
    InputFrame f = in;
    inputHook(f);
    step(f);
    // The hook is tested again before each extra tick because a step may clear it; extraTicks 3
    // gives four steps in all.
    for (int i = 0; i < extraTicks && inputHook; ++i) {
        InputFrame more;
        inputHook(more);
        step(more);
    }
}

void World::step(const InputFrame& in) {
    detail::WorldState& s = *st_;
    ++tick_;
    // At scale 0.5, 60 ticks add 0.5 s here but 1 s to realTime_.
    time_ += kTickSeconds * double(timeScale_);
    realTime_ += kTickSeconds;
    // Components enabled by a click or a contact below start on the next tick.
    size_t startable = s.pendingStart.size();
    input_.begin(in);        // 1. input
    s.runUi();
    s.runPhysics();          // 2. contacts
    s.runStarts(startable);  // 3. Start
    s.runUpdates();          // 4. Update
    s.runSchedules();        // 5. scheduled calls
    s.runRoutines(false);    // 6. routines
    // 7. end of tick: "end of frame" waits, destructions, a requested scene load
    s.runRoutines(true);
    s.runDestructions();
    s.sweepRoutines();
    s.runSceneLoad();
}

}  // namespace eng

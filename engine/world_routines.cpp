// Timed routines: started by a component, resumed in start order when their
// wait is over, ended with their object.
#include <algorithm>

#include "engine/world_state.h"

namespace eng {

using detail::RoutineEntry;
using detail::WorldState;

RoutineHandle WorldState::startRoutine(Component& c, std::string name, Routine r) {
    // The entry takes over the coroutine frame here, so this code must destroy it later. An empty
    // routine gets no id and no entry.
    Routine::Handle h = r.release();
    if (!h) return {};
    uint64_t id = ++routineSeq;
    auto e = std::make_unique<RoutineEntry>(RoutineEntry{id, c.owner_->id_, c.index_, std::move(name), h, w.tickCount(), false});
    RoutineEntry* entry = e.get();
    routines.push_back(std::move(e));
    routineById.emplace(id, entry);
    c.owner_->routines_.push_back(entry);
    // The first part runs inside this call, up to its first suspension. The entry is already in
    // all three lists by then, so that part can be found and stopped by id or name.
    h.resume();
    // The entry may be gone already if the first part loaded a scene.
    if (auto it = routineById.find(id); it != routineById.end() && h.done()) markDead(*it->second);
    return {id};
}

void WorldState::markDead(RoutineEntry& r) {
    // Only a flag: the frame lives on until a sweep, so a routine may stop itself and still run to
    // its next suspension.
    r.dead = true;
    routinesDirty = true;
}

void WorldState::stopRoutine(RoutineHandle h) {
    // An id that has already been swept is simply not found, and the call does nothing.
    if (auto it = routineById.find(h.id); it != routineById.end()) markDead(*it->second);
}

void WorldState::stopRoutines(const Component& c, std::string_view name) {
    // An empty name matches every routine of this component; other components on the same object
    // keep theirs.
    for (RoutineEntry* r : c.owner_->routines_)
        if (r->comp == c.index_ && (name.empty() || r->name == name)) markDead(*r);
}

bool WorldState::routineRunning(RoutineHandle h) const {
    auto it = routineById.find(h.id);
    return it != routineById.end() && !it->second->dead;
}

void WorldState::resume(RoutineEntry& r) {
    Routine::Handle h = r.h;
    uint64_t id = r.id;
    // Cleared first so the old wait cannot match again. A wait left at None is never picked by
    // runRoutines.
    h.promise().wait.kind = WaitKind::None;
    h.resume();
    if (h.done())
        if (auto it = routineById.find(id); it != routineById.end()) markDead(*it->second);
}

void WorldState::runRoutines(bool endFrame) {
    if (routines.empty()) return;
    const uint64_t tick = w.tickCount();
    const double time = w.time(), realTime = w.realTime();
    double eps = detail::dueEpsilon(World::kTickSeconds * w.timeScale());
    // Routines started during the pass land beyond n and wait for a later pass. The second bound
    // covers a list that shrinks while a routine runs.
    size_t n = routines.size();
    for (size_t i = 0; i < n && i < routines.size(); ++i) {
        RoutineEntry& r = *routines[i];
        if (r.dead || !r.h) continue;
        if (!resolveObject(r.owner)) { markDead(r); continue; }
        const WaitState& wt = r.h.promise().wait;
        bool ready = false;
        if (endFrame) {
            // End-of-frame waits skip the tick test below, so one made this tick can resume in
            // this tick's end pass.
            ready = wt.kind == WaitKind::EndOfFrame;
        } else if (wt.tick < tick) {
            switch (wt.kind) {
            // The tolerance is a hundredth of the scaled tick, capped at 1e-7: a step of 0.02
            // gives 1e-7, a time scale of 0 gives 0.
            case WaitKind::Seconds: ready = wt.due <= time + eps; break;
            case WaitKind::Realtime: ready = wt.due <= realTime + 1e-9; break;
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::Until: ready = wt.cond && wt.cond(); break;
            default: break;
            }
        }
        if (ready && !r.dead) resume(r);
    }
}

void WorldState::endRoutinesOf(GameObject& o) {
    for (RoutineEntry* r : o.routines_) markDead(*r);
}

// Destroys the frames at once, unlike endRoutinesOf. The entries stay listed with an empty handle,
// which runRoutines skips and a dirty sweep erases.
void WorldState::killRoutineFramesOf(GameObject& o) {
    for (RoutineEntry* r : o.routines_)
        if (r->h) { r->h.destroy(); r->h = {}; }
    o.routines_.clear();
}

void WorldState::sweepRoutines() {
    if (!routinesDirty) return;
    routinesDirty = false;
    for (auto& r : routines)
        if (r->dead && r->h) { r->h.destroy(); r->h = {}; }
    std::erase_if(routines, [this](const std::unique_ptr<RoutineEntry>& r) {
        if (!r->dead && r->h) return false;
        // The owner's list and the id map hold plain pointers to the entry, so both let go before
        // it is freed.
        if (GameObject* o = resolveObject(r->owner)) std::erase(o->routines_, r.get());
        routineById.erase(r->id);
        return true;
    });
}

void WorldState::clearRoutines() {
    for (auto& r : routines) {
        if (r->h) { r->h.destroy(); r->h = {}; }
        if (GameObject* o = resolveObject(r->owner)) o->routines_.clear();
    }
    routines.clear();
    // routineSeq keeps counting, so a handle from the old scene never matches a routine of the new
    // one.
    routineById.clear();
}

}  // namespace eng

// Scheduled calls by name, in scaled time: due ones run by due time, then in
// the order they were made; a repeating one fires at most once per tick.
#include <algorithm>

#include "engine/world_state.h"

namespace eng {

using detail::Scheduled;
using detail::WorldState;

void WorldState::schedule(Component& c, std::string name, double delay, double period, bool repeat,
                          std::function<void()> fn) {
    auto s = std::make_unique<Scheduled>();
    s->seq = ++scheduleSeq;
    s->obj = c.owner_->id_;
    s->comp = c.index_;
    s->name = std::move(name);
    s->due = w.time() + delay;
    s->period = period;
    s->repeat = repeat;
    s->madeTick = w.tickCount();
    s->fn = std::move(fn);
    // The object keeps a plain pointer for lookups by component; the world's list owns the entry.
    c.owner_->schedules_.push_back(s.get());
    schedules.push_back(std::move(s));
}

void WorldState::cancelSchedules(const Component& c, std::string_view name) {
    // Only flagged, since runSchedules may be holding this pointer in its due list. The entry is
    // freed at the end of a run.
    for (Scheduled* s : c.owner_->schedules_)
        if (s->comp == c.index_ && (name.empty() || s->name == name)) { s->dead = true; schedulesDirty = true; }
}

// A one-shot is marked dead before its function runs, so asked from inside that call it no longer
// counts.
bool WorldState::hasSchedule(const Component& c, std::string_view name) const {
    for (const Scheduled* s : c.owner_->schedules_)
        if (!s->dead && s->comp == c.index_ && (name.empty() || s->name == name)) return true;
    return false;
}

void WorldState::dropSchedules(GameObject& o) {
    for (Scheduled* s : o.schedules_) s->dead = true;
    if (!o.schedules_.empty()) schedulesDirty = true;
    // The object forgets its entries at once; the dead ones stay in the world's list until
    // runSchedules erases them.
    o.schedules_.clear();
}

void WorldState::runSchedules() {
    if (schedules.empty()) return;
    const uint64_t tick = w.tickCount();
    const double time = w.time();
    double eps = detail::dueEpsilon(World::kTickSeconds * w.timeScale());
    std::vector<Scheduled*> due;
    // Calls made this tick wait for a later one, even with zero delay.
    for (auto& s : schedules)
        if (!s->dead && s->madeTick < tick && s->lastTick < tick && s->due <= time + eps) due.push_back(s.get());
    std::sort(due.begin(), due.end(), [](Scheduled* a, Scheduled* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (Scheduled* s : due) {
        // An earlier call in this same pass may have cancelled this one.
        if (s->dead) continue;
        if (!resolveObject(s->obj)) { s->dead = true; schedulesDirty = true; continue; }
        s->lastTick = tick;
        // The next due time builds on the last one, not on now, so lateness does not add up: due
        // 1.0 with period 0.25, run at 1.02, gives 1.25. A period of zero or less fires once on
        // each later tick.
        if (s->repeat) s->due = s->period > 0 ? s->due + s->period : w.time();
        else { s->dead = true; schedulesDirty = true; }
        std::function<void()> fn = s->fn;  // the call may cancel (and so clear) its own entry
        fn();
    }
    if (!schedulesDirty) return;
    schedulesDirty = false;
    // Erasing waits until the loop is over, because the due list points into these entries.
    std::erase_if(schedules, [](const std::unique_ptr<Scheduled>& s) {
        if (!s->dead) return false;
        if (GameObject* o = resolveObject(s->obj)) std::erase(o->schedules_, s.get());
        return true;
    });
}

void WorldState::clearSchedules() {
    // Needs the owners still alive to empty their lists, so it must run before the objects are
    // cleared.
    for (auto& s : schedules)
        if (GameObject* o = resolveObject(s->obj)) o->schedules_.clear();
    schedules.clear();
}

}  // namespace eng

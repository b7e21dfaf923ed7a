/*
 * Keeps the game objects in reusable slots and advances them in fixed steps. `tick` runs input and
 * buttons, contacts, Start, Update, scheduled calls and routines in that order, then ends with
 * destruction and any requested scene change. Objects refer to each other by ObjId, a slot index
 * plus a generation, which stops resolving once the object is gone. Destroying merely queues an
 * object, so it can still be reached until the end of the tick, whereas loadSceneNow clears the
 * scene at once. Several lists keep stale handles for a while, and their readers skip those.
 */
#include "engine/world.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/log.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace eng {

namespace {
// The current world. A new World takes this place and its destructor puts the previous one back,
// so nested worlds must end in reverse order of creation.
World* g_world = nullptr;
}

World& world() {
    if (!g_world) throw std::logic_error("no world is running");
    return *g_world;
}

// Gives null for an empty handle (generation 0), a freed slot or a reused one. If slot 5 held
// generation 1 and was refilled as generation 2, the old handle {5, 1} no longer resolves.
GameObject* resolveObject(ObjId id) {
    World* w = g_world;
    if (!w || !id.gen || id.index >= w->slots_.size()) return nullptr;
    const auto& s = w->slots_[id.index];
    return s.gen == id.gen ? s.obj.get() : nullptr;
}

uint64_t currentTickForRoutines() { return world().tickCount(); }
double currentTimeForRoutines() { return world().time(); }
double currentRealTimeForRoutines() { return world().realTime(); }

// One delayed or repeating call. `seq` orders calls due at the same time, `madeTick` and
// `lastTick` limit an entry to one run per tick and none in the tick that made it, and `dead`
// marks it for removal while the list may be in use.
struct World::Scheduled {
    uint64_t seq;
    ObjId obj;
    int comp;
    std::string name;
    double due;
    double period;
    bool repeat;
    uint64_t madeTick;
    uint64_t lastTick = 0;
    std::function<void()> fn;
    bool dead = false;
};

// ---- scene registry ---------------------------------------------------------

void SceneRegistry::add(int index, std::string name, Builder b) {
    entries_.push_back({index, std::move(name), std::move(b)});
}
// The first match wins when an index was added twice. Negative indices do not match, so a scene
// registered with one can be reached by name alone.
const SceneRegistry::Entry* SceneRegistry::find(int index) const {
    for (auto& e : entries_)
        if (e.index == index && index >= 0) return &e;
    return nullptr;
}
const SceneRegistry::Entry* SceneRegistry::find(const std::string& name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}
bool SceneRegistry::has(int index) const { return find(index) != nullptr; }
bool SceneRegistry::has(const std::string& name) const { return find(name) != nullptr; }

// ---- objects ----------------------------------------------------------------

World::World(uint64_t seed) : random_(seed), looks_(seed ^ 0xA5A5A5A5ull) {
    // The serial tells worlds apart, so a Name that cached its id in one world looks it up afresh
    // in another.
    static uint64_t serials = 0;
    worldSerial_ = ++serials;
    previous_ = g_world;
    g_world = this;
}

World::~World() {
    // Cleared before the previous world is restored, so that teardown code calling world() or
    // resolving a handle still reaches this one.
    clearScene();
    g_world = previous_;
}

// Derives the two seeds as the constructor does. The xor gives the second generator a different
// seed from the first.
void World::reseed(uint64_t seed) {
    random_.reseed(seed);
    looks_.reseed(seed ^ 0xA5A5A5A5ull);
}

// Takes a freed slot if there is one, otherwise adds one. Growing `slots_` moves the slots but not
// the objects, which live on the heap, so references to a GameObject held by callers stay good.
GameObject& World::allocate(std::string name, bool isTemplate, GameObject* parent) {
    uint32_t idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        idx = uint32_t(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[idx];
    // The generation goes up with each reuse, which is what invalidates old handles. On
    // wrap-around it skips 0, the mark of an empty handle.
    if (++s.gen == 0) s.gen = 1;
    s.obj = std::make_unique<GameObject>();
    GameObject& o = *s.obj;
    o.id_ = {idx, s.gen};
    o.template_ = isTemplate;
    o.name_ = std::move(name);
    o.createdTick_ = tick_;
    o.serial_ = nextSerial();
    if (parent) {
        o.parent_ = parent->id_;
        parent->children_.push_back(o.id_);
    }
    o.activeH_ = !isTemplate && (!parent || parent->activeH_);
    // Templates stay out of the update order, the name lists and the live count, so they are
    // neither updated nor found by name.
    if (!isTemplate) {
        order_.push_back(o.id_);
        ++liveCount_;
        auto& v = nameLists_[nameId(o.name_)];
        // Dead handles are swept out just before a large list would have to grow, which spreads
        // the cost over many additions. The sweep keeps the order, and with it the object that
        // find returns first.
        if (v.size() >= 64 && v.size() == v.capacity())
            std::erase_if(v, [](ObjId id) { return resolveObject(id) == nullptr; });
        v.push_back(o.id_);
    }
    return o;
}

GameObject& World::create(std::string name, GameObject* parent) {
    return allocate(std::move(name), parent && parent->isTemplate(), parent);
}

GameObject& World::createTemplate(std::string name, GameObject* parent) {
    GameObject& o = allocate(std::move(name), true, parent);
    // Only the root is held back: parts made inside a template come out live in every copy.
    if (!parent || !parent->isTemplate()) o.active_ = false;
    refreshActive(o);
    return o;
}

// Copies an object and, depth first, its children. `asTemplate` applies to the whole copy, so
// parts of a template become live objects when it is instantiated.
GameObject& World::copyTree(const GameObject& src, GameObject* parent, bool asTemplate) {
    GameObject& o = allocate(src.name_, asTemplate, parent);
    o.tag = src.tag;
    // A template's root is switched off by createTemplate; a live copy made from it has to be
    // switched on, while other objects keep the source's flag.
    o.active_ = src.template_ && !parent && !asTemplate ? true : src.active_;
    refreshActive(o);
    o.transform.localPosition = src.transform.localPosition;
    o.transform.localRotation = src.transform.localRotation;
    o.transform.localScale = src.transform.localScale;
    // Components first (so their start order follows the source), then children.
    for (auto& c : src.components_) o.addComponent(c->clone());
    for (ObjId cid : src.children_)
        if (GameObject* c = resolveObject(cid)) copyTree(*c, &o, asTemplate);
    return o;
}

// The copy is a root object even when the source has a parent. A copy of a template starts active;
// a copy of a live object takes over that object's own flag.
GameObject& World::instantiate(const GameObject& source) {
    GameObject& o = copyTree(source, nullptr, false);
    std::string n = source.name_ + "(Clone)";
    o.setName(std::move(n));
    o.active_ = true;
    if (!source.template_) o.active_ = source.active_;
    refreshActive(o);
    return o;
}

GameObject& World::instantiate(const GameObject& source, Vec3 pos, Orient rot) {
    GameObject& o = instantiate(source);
    // The copy has no parent, so its local position is also its world position. Start runs in a
    // later tick and therefore already sees these values.
    o.transform.localPosition = pos;
    o.transform.localRotation = rot;
    return o;
}

void World::destroy(GameObject& o) {
    // The flag keeps an object from being queued twice.
    if (o.destroyPending_) return;
    o.destroyPending_ = true;
    destroyQueue_.push_back(o.id_);
}

namespace {
// Heap order for timed destructions: the earliest on top.
bool laterFirst(const std::pair<double, ObjId>& a, const std::pair<double, ObjId>& b) { return a.first > b.first; }
}  // namespace

void World::destroy(GameObject& o, double delay) {
    if (delay <= 0) { destroy(o); return; }
    double at = time_ + delay;
    // Only an earlier deadline replaces the one already set: 5 s followed by 2 s gives 2 s, and 2
    // s followed by 5 s stays at 2 s. The superseded heap entry is left in place and finds no
    // object when it comes up.
    if (at >= o.destroyAt_) return;
    o.destroyAt_ = at;
    destroyHeap_.push_back({at, o.id_});
    std::push_heap(destroyHeap_.begin(), destroyHeap_.end(), laterFirst);
}

GameObject* World::get(ObjId id) const { return resolveObject(id); }

// Ids are positions in `nameLists_` and last as long as the world: clearScene empties the lists
// without removing them, so ids cached in a Name stay correct across scenes.
uint32_t World::nameId(const std::string& name) const {
    auto it = nameIds_.find(name);
    if (it != nameIds_.end()) return it->second;
    uint32_t id = uint32_t(nameLists_.size());
    nameIds_.emplace(name, id);
    nameLists_.emplace_back();
    return id;
}

GameObject* World::find(const Name& name) const {
    if (name.world != worldSerial_) {
        name.id = nameId(name.text);
        name.world = worldSerial_;
    }
    return findInList(name.id, name.text);
}

// Unlike the Name overload, this one adds no list for a name that has not been used yet.
GameObject* World::find(std::string_view name) const {
    auto it = nameIds_.find(std::string(name));
    if (it == nameIds_.end()) return nullptr;
    return findInList(it->second, name);
}

// Returns the first active match in list order. Entries may be stale, so each handle is resolved
// and its name compared again.
GameObject* World::findInList(uint32_t listId, std::string_view name) const {
    for (ObjId id : nameLists_[listId]) {
        GameObject* o = resolveObject(id);
        if (o && !o->template_ && o->name_ == name && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (ObjId id : order_)
        if (GameObject* o = resolveObject(id); o && o->activeInHierarchy() && o->tag == tag) out.push_back(o);
    return out;
}

std::vector<GameObject*> World::objects() const {
    std::vector<GameObject*> out;
    out.reserve(liveCount_);
    for (ObjId id : order_)
        if (GameObject* o = resolveObject(id)) out.push_back(o);
    return out;
}

// Recomputes the cached flag for the whole subtree. The parent's flag must already be up to date.
// Queuing Start calls is left to objectActivated.
void World::refreshActive(GameObject& o) {
    GameObject* p = resolveObject(o.parent_);
    bool a = o.active_ && !o.template_ && (!p || p->activeH_);
    o.activeH_ = a;
    for (ObjId cid : o.children_)
        if (GameObject* c = resolveObject(cid)) refreshActive(*c);
}

// Expects `name_` to hold the new name already. The object joins the end of its new list, so find
// prefers active objects that had the name before it.
void World::nameChanged(GameObject& o, const std::string& oldName) {
    if (auto it = nameIds_.find(oldName); it != nameIds_.end()) std::erase(nameLists_[it->second], o.id_);
    nameLists_[nameId(o.name_)].push_back(o.id_);
}

// A component can end up queued more than once; runStarts checks `started_` again before each
// call, so Start still runs once.
void World::componentEnabled(Component& c) {
    if (!c.started_) pendingStart_.push_back({c.owner_->id_, c.index_});
}

// Queues the unstarted components of the object and of its active children. This is needed because
// runStarts drops entries whose object is inactive. A child that is switched off keeps its whole
// subtree out.
void World::objectActivated(GameObject& o) {
    for (auto& c : o.components_)
        if (c->enabled && !c->started_) pendingStart_.push_back({o.id_, c->index_});
    for (ObjId cid : o.children_)
        if (GameObject* ch = resolveObject(cid); ch && ch->active_) objectActivated(*ch);
}

void World::registerComponent(Component& c) {
    if (auto* col = dynamic_cast<Collider*>(&c)) {
        // The collider remembers its place in the list, so reallyDestroy can remove it without a
        // search.
        col->physIndex_ = int(colliders_.size());
        colliders_.push_back(col);
    }
    if (dynamic_cast<Button*>(&c) || dynamic_cast<AnalogStick*>(&c) || dynamic_cast<InputBlocker*>(&c))
        uiComponents_.push_back(&c);
    if (c.execOrder_ != 0) ordered_.push_back(&c);
}

// Takes the object out of each list that holds raw pointers to its components before freeing it.
// Children go first, while their parent still resolves.
void World::reallyDestroy(GameObject& o) {
    // Works on a copy, since each child erases itself from this object's list as it goes.
    for (ObjId cid : std::vector<ObjId>(o.children_))
        if (GameObject* c = resolveObject(cid)) reallyDestroy(*c);
    ObjId id = o.id_;
    for (auto& r : routines_)
        if (r.owner == id) r.dead = true;
    for (auto& s : schedules_)
        if (s->obj == id) s->dead = true;
    for (auto& c : o.components_) {
        if (c->physIndex_ >= 0) {
            size_t i = size_t(c->physIndex_);
            // The last collider fills the gap: with four colliders, removing index 1 moves number
            // 3 there and sets its index to 1. The removed collider's index is reset last, because
            // it may itself have been the last one.
            colliders_[i] = colliders_.back();
            colliders_[i]->physIndex_ = int(i);
            colliders_.pop_back();
            c->physIndex_ = -1;
        }
        if (c->execOrder_ != 0) std::erase(ordered_, c.get());
    }
    std::erase_if(uiComponents_, [&](Component* c) { return c->owner_ == &o; });
    if (GameObject* p = resolveObject(o.parent_)) std::erase(p->children_, id);
    // Routines hold frames that may point at this object's components: end them first.
    for (auto& r : routines_)
        if (r.owner == id && r.h) { r.h.destroy(); r.h = {}; }
    if (!o.template_) --liveCount_;
    if (pressedButtonObj_ == id) pressedButtonObj_ = {};
    Slot& s = slots_[id.index];
    // Moved out of the slot first, so that the handle no longer resolves while the component
    // destructors run.
    std::unique_ptr<GameObject> dying = std::move(s.obj);
    free_.push_back(id.index);
    dying.reset();
}

// ---- tick -------------------------------------------------------------------

void World::tick(const InputFrame& in) {
    ++tick_;
    // Game time follows timeScale_ and stands still at 0, while real time keeps going.
    time_ += kTickSeconds * double(timeScale_);
    realTime_ += kTickSeconds;
    // Components enabled by a click or a contact below start on the next tick.
    size_t startable = pendingStart_.size();
    input_.begin(in);  // 1. input
    runUi();
    runPhysics();        // 2. contacts
    runStarts(startable);  // 3. Start
    runUpdates();        // 4. Update
    runSchedules();      // 5. scheduled calls
    runRoutines(false);  // 6. routines
    endOfTick();         // 7. end of frame, destruction, scene load
}

// Splits the queue into components ready now and those that must wait, then starts the ready ones
// by execution order, object age and position on the object. Disabled or inactive ones leave the
// queue until they are enabled or activated again.
void World::runStarts(size_t startable) {
    if (pendingStart_.empty()) return;
    std::vector<Component*> ready;
    std::vector<std::pair<ObjId, int>> later;
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        // Entries are handles: a component destroyed meanwhile just drops out.
        GameObject* owner = resolveObject(pendingStart_[i].first);
        if (!owner) continue;
        Component* c = owner->components_[size_t(pendingStart_[i].second)].get();
        if (c->started_ || !c->enabled) continue;
        GameObject& o = *owner;
        // Anything queued during this tick, or belonging to an object or component made in it, is
        // put off to the next one.
        if (i >= startable || o.createdTick_ >= tick_ || c->addedTick_ >= tick_) { later.push_back(pendingStart_[i]); continue; }
        if (!o.activeInHierarchy()) continue;
        ready.push_back(c);
    }
    // Replaced before the first Start runs, so components enabled by a Start join the queue for
    // the next tick.
    pendingStart_ = std::move(later);
    std::stable_sort(ready.begin(), ready.end(), [](Component* a, Component* b) {
        int oa = a->executionOrder(), ob = b->executionOrder();
        if (oa != ob) return oa < ob;
        if (a->owner_->serial_ != b->owner_->serial_) return a->owner_->serial_ < b->owner_->serial_;
        return a->index_ < b->index_;
    });
    // Starting can destroy nothing at once, but can enable others: they wait a tick.
    std::vector<ObjId> ids;
    std::vector<int> comps;
    for (Component* c : ready) { ids.push_back(c->owner_->id_); comps.push_back(c->index_); }
    for (size_t i = 0; i < ids.size(); ++i) {
        GameObject* o = resolveObject(ids[i]);
        if (!o) continue;
        Component* c = o->components_[size_t(comps[i])].get();
        // Checked again because an earlier Start may have disabled this component, or a double
        // entry may already have started it.
        if (c->started_ || !c->enabled) continue;
        c->started_ = true;
        c->Start();
    }
}

// Purely a hint to the processor, so the generation is not compared. The second mode reads the
// object itself, which is why runUpdates fetches objects further ahead than their components.
void World::prefetchObject(ObjId id, bool components) const {
    if (id.index >= slots_.size()) return;
    const GameObject* o = slots_[id.index].obj.get();
    if (!o) return;
    if (!components) { __builtin_prefetch(o); return; }
    for (const auto& c : o->components_) __builtin_prefetch(c.get());
}

// Runs in three passes: negative execution orders, then objects in creation order with their
// order-0 components, then positive orders. Components and objects made in this tick wait for the
// next.
void World::runUpdates() {
    auto eligible = [this](Component* c) {
        GameObject* o = c->owner_;
        return c->enabled && c->started_ && c->addedTick_ < tick_ && o->createdTick_ < tick_ &&
               o->activeInHierarchy();
    };
    // Components with a declared order run before (negative, such as input
    // controls) or after (positive) the rest, lower first, as Start does.
    std::vector<Component*> ordered(ordered_);
    // Sorts a copy, so components registered during an Update do not disturb the passes. Ties go
    // to the older object, then to the earlier component.
    std::stable_sort(ordered.begin(), ordered.end(), [](Component* a, Component* b) {
        if (a->execOrder_ != b->execOrder_) return a->execOrder_ < b->execOrder_;
        if (a->owner_->serial_ != b->owner_->serial_) return a->owner_->serial_ < b->owner_->serial_;
        return a->index_ < b->index_;
    });
    for (Component* c : ordered)
        if (c->execOrder_ < 0 && eligible(c)) c->Update();
    // Fixed before the loop: objects created by an Update are appended to `order_` and are not
    // visited in this tick.
    size_t n = order_.size();
    // Objects live scattered on the heap: fetch a few ahead so thousands of
    // projectiles do not wait on memory one by one.
    constexpr size_t kAheadObj = 12, kAheadComp = 6;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAheadObj < n) prefetchObject(order_[i + kAheadObj], false);
        if (i + kAheadComp < n) prefetchObject(order_[i + kAheadComp], true);
        GameObject* o = resolveObject(order_[i]);
        if (!o || o->createdTick_ >= tick_ || !o->activeInHierarchy()) continue;
        // Bit k stands for component k, so a mask of binary 101 visits components 0 and 2.
        // Components from 64 on have no bit and are looked at each time.
        const uint64_t mask = o->updateMask_;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            // Components without an Update are not even touched.
            if (k < 64 && !(mask >> k & 1)) continue;
            Component* c = o->components_[k].get();
            if (!c->enabled || !c->started_ || c->addedTick_ >= tick_ || c->execOrder_ != 0) continue;
            c->Update();
            // Update may have deactivated the object; the rest of it waits.
            if (!o->activeInHierarchy()) break;
        }
    }
    for (Component* c : ordered)
        if (c->execOrder_ > 0 && eligible(c)) c->Update();
}

namespace {
// Slack for sums of many small steps that land just short of a due time. It is capped at 1e-7 s
// and shrinks with very slow time, down to 0 when time is stopped.
double dueEpsilon(double dt) { return std::min(1e-7, dt * 0.01); }
}  // namespace

void World::schedule(Component& c, std::string name, double delay, double period, bool repeat,
                     std::function<void()> fn) {
    auto s = std::make_unique<Scheduled>();
    s->seq = ++scheduleSeq_;
    s->obj = c.owner_->id_;
    s->comp = c.index_;
    s->name = std::move(name);
    // Counted in scaled game time. Even with no delay the call waits for the next tick, because
    // runSchedules skips entries made in the current one.
    s->due = time_ + delay;
    s->period = period;
    s->repeat = repeat;
    s->madeTick = tick_;
    s->fn = std::move(fn);
    schedules_.push_back(std::move(s));
}

// An empty name cancels all calls of the component. Entries are just marked, since this may be
// called from inside runSchedules.
void World::cancelSchedules(const Component& c, std::string_view name) {
    for (auto& s : schedules_)
        if (s->obj == c.owner_->id_ && s->comp == c.index_ && (name.empty() || s->name == name)) s->dead = true;
}

bool World::hasSchedule(const Component& c, std::string_view name) const {
    for (auto& s : schedules_)
        if (!s->dead && s->obj == c.owner_->id_ && s->comp == c.index_ && (name.empty() || s->name == name))
            return true;
    return false;
}

// Collects the due calls first and runs them by due time, then by age. The list may grow
// meanwhile: entries are allocated one by one, so the collected pointers hold, and the dead ones
// are erased after the loop.
void World::runSchedules() {
    double eps = dueEpsilon(kTickSeconds * timeScale_);
    std::vector<Scheduled*> due;
    for (auto& s : schedules_)
        if (!s->dead && s->madeTick < tick_ && s->lastTick < tick_ && s->due <= time_ + eps) due.push_back(s.get());
    std::sort(due.begin(), due.end(), [](Scheduled* a, Scheduled* b) {
        return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    });
    for (Scheduled* s : due) {
        // An earlier call in this loop may have cancelled this one.
        if (s->dead) continue;
        if (!resolveObject(s->obj)) { s->dead = true; continue; }
        s->lastTick = tick_;
        // The next time is counted from the last due time and not from now, so lateness does not
        // add up: a call due at 1.0 with period 0.3 is next due at 1.3 even if it ran at 1.01. A
        // period of 0 or less runs once per tick.
        if (s->repeat) s->due = s->period > 0 ? s->due + s->period : time_;
        else s->dead = true;
        std::function<void()> fn = s->fn;  // the call may cancel (and so clear) its own entry
        fn();
    }
    std::erase_if(schedules_, [](const std::unique_ptr<Scheduled>& s) { return s->dead; });
}

// Runs the routine at once up to its first wait. The entry is added before that, so the routine
// can already be stopped by name while it runs.
RoutineHandle World::startRoutine(Component& c, std::string name, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return {};
    uint64_t id = ++routineSeq_;
    routines_.push_back({id, c.owner_->id_, c.index_, std::move(name), h, tick_, false});
    h.resume();
    if (h.done()) {
        // Looked up by id, because the routine may have started others and so moved the entries.
        for (auto& e : routines_)
            if (e.id == id) e.dead = true;
        return {id};
    }
    return {id};
}

// Only marks the entry, as a routine may stop itself while its frame is running. endOfTick
// destroys the frame.
void World::stopRoutine(RoutineHandle h) {
    for (auto& r : routines_)
        if (r.id == h.id) r.dead = true;
}

void World::stopRoutines(const Component& c, std::string_view name) {
    for (auto& r : routines_)
        if (r.owner == c.owner_->id_ && r.comp == c.index_ && (name.empty() || r.name == name)) r.dead = true;
}

// Finished routines are dropped from the list, so an unknown id counts as not running.
bool World::routineRunning(RoutineHandle h) const {
    for (auto& r : routines_)
        if (r.id == h.id) return !r.dead;
    return false;
}

void World::resume(RoutineEntry& r) {
    // Handle and id are copied because `r` may dangle after the resume: a routine that starts
    // another can make `routines_` grow.
    Routine::Handle h = r.h;
    uint64_t id = r.id;
    // Reset before resuming, so that the next wait set by the routine is not overwritten.
    h.promise().wait.kind = WaitKind::None;
    h.resume();
    if (h.done())
        for (auto& e : routines_)
            if (e.id == id) e.dead = true;
}

// Called twice per tick: first for timed, next-frame and conditional waits, then with `endFrame`
// for routines waiting on the end of the frame.
void World::runRoutines(bool endFrame) {
    double eps = dueEpsilon(kTickSeconds * timeScale_);
    // Routines started during the loop lie beyond this count and are left for a later pass.
    // Entries are reached by index, since the list may move.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].dead || !routines_[i].h) continue;
        if (!resolveObject(routines_[i].owner)) { routines_[i].dead = true; continue; }
        const WaitState& w = routines_[i].h.promise().wait;
        bool ready = false;
        if (endFrame) {
            ready = w.kind == WaitKind::EndOfFrame;
        } else if (w.tick < tick_) {
            switch (w.kind) {
            case WaitKind::Seconds: ready = w.due <= time_ + eps; break;
            case WaitKind::Realtime: ready = w.due <= realTime_ + 1e-9; break;
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::Until: ready = w.cond && w.cond(); break;
            default: break;
            }
        }
        // The condition just evaluated may itself have stopped the routine, hence the second look
        // at `dead`.
        if (ready && !routines_[i].dead) resume(routines_[i]);
    }
}

void World::endOfTick() {
    // End-of-frame routines come first, while objects destroyed in this tick can still be
    // resolved.
    runRoutines(true);
    // Timed destructions that fell due.
    double eps = dueEpsilon(kTickSeconds * timeScale_);
    while (!destroyHeap_.empty() && destroyHeap_.front().first <= time_ + eps) {
        ObjId id = destroyHeap_.front().second;
        std::pop_heap(destroyHeap_.begin(), destroyHeap_.end(), laterFirst);
        destroyHeap_.pop_back();
        if (GameObject* o = resolveObject(id); o && o->destroyAt_ <= time_ + eps) destroy(*o);
    }
    // Repeats until nothing is queued, because tearing objects down may queue more. The swap keeps
    // such additions out of the list being walked.
    while (!destroyQueue_.empty()) {
        std::vector<ObjId> q;
        q.swap(destroyQueue_);
        for (ObjId id : q)
            if (GameObject* o = resolveObject(id)) reallyDestroy(*o);
    }
    // Compacts once dead handles outnumber the live objects: with 500 live ones, above 1016
    // entries. This keeps creation order and spares most ticks the scan.
    if (order_.size() > 64 && order_.size() > 2 * liveCount_ + 16)
        std::erase_if(order_, [](ObjId id) { return resolveObject(id) == nullptr; });
    // Finished routines.
    for (auto& r : routines_)
        if (r.dead && r.h) { r.h.destroy(); r.h = {}; }
    // The frames were destroyed just above, as erasing an entry does not free one.
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead || !r.h; });
    if (pendingScene_) {
        // Copied and cleared before loading, so a scene request made while the new scene is being
        // built is kept for the next tick.
        auto req = *pendingScene_;
        pendingScene_.reset();
        const SceneRegistry::Entry* e = req.first >= 0 ? scenes_.find(req.first) : scenes_.find(req.second);
        if (e) doLoad(*e);
        else logLine("scene not found: " + (req.first >= 0 ? std::to_string(req.first) : req.second));
    }
}

// ---- physics ----------------------------------------------------------------

namespace {
// An object queued for destruction already counts as gone for contacts.
bool colliderLive(const Collider* c) {
    return c->enabled && c->owner_->activeInHierarchy() && !c->owner_->isDestroying();
}
World::ContactKey contactKey(ObjId a, int ca, ObjId b, int cb) { return {a, b, ca, cb}; }
}  // namespace

// Tests the colliders of listening objects against all others, compares the overlaps with the
// contacts remembered from earlier ticks, and calls the handlers at the end, when the collider and
// contact lists are no longer being walked.
void World::runPhysics() {
    struct Event { ObjId a; ObjId b; int kind; };  // 0 trigger enter, 1 trigger exit, 2 collision enter
    std::vector<Event> events;
    std::vector<Collider*> listeners;
    for (Collider* c : colliders_)
        if (c->owner_->listens_ && colliderLive(c)) listeners.push_back(c);
    Shape sl, sc;
    for (Collider* l : listeners) {
        l->worldShape(l->owner_->transform.localToWorld(), sl);
        const size_t nc = colliders_.size();
        for (size_t ci = 0; ci < nc; ++ci) {
            if (ci + 12 < nc) __builtin_prefetch(colliders_[ci + 12]);
            if (ci + 6 < nc) __builtin_prefetch(colliders_[ci + 6]->owner_);
            Collider* c = colliders_[ci];
            if (c->owner_ == l->owner_ || !colliderLive(c)) continue;
            // The other side may listen too: test each pair once.
            if (c->owner_->listens_ && c->owner_->serial_ < l->owner_->serial_) continue;
            c->worldShape(c->owner_->transform.localToWorld(), sc);
            if (!overlap(sl, sc)) continue;
            ObjId a = l->owner_->id_, b = c->owner_->id_;
            // The key includes the component indices, so each pair of colliders is a contact of
            // its own, even between the same two objects.
            World::ContactKey key = contactKey(a, l->index_, b, c->index_);
            auto it = contacts_.find(key);
            if (it == contacts_.end()) {
                bool trig = l->isTrigger || c->isTrigger;
                contacts_[key] = {a, b, l->index_, c->index_, trig, tick_};
                events.push_back({a, b, trig ? 0 : 2});
            } else {
                it->second.seenTick = tick_;
            }
        }
    }
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        // Contacts stamped in this tick still overlap; the rest have ended.
        if (it->second.seenTick == tick_) { ++it; continue; }
        GameObject* a = resolveObject(it->second.a);
        GameObject* b = resolveObject(it->second.b);
        // Disabled or destroyed colliders end their contacts silently; a real
        // separation of two live colliders reports an exit.
        bool liveA = a && colliderLive(static_cast<Collider*>(a->components_[size_t(it->second.ca)].get()));
        bool liveB = b && colliderLive(static_cast<Collider*>(b->components_[size_t(it->second.cb)].get()));
        // The trigger flag is the one stored when the contact began. Ended collisions are removed
        // without an event.
        if (liveA && liveB && it->second.trigger) events.push_back({it->second.a, it->second.b, 1});
        it = contacts_.erase(it);
    }
    for (const Event& e : events) {
        // Both objects hear of the event, each given the other, and it goes to all components of
        // an object and not just to the collider.
        for (int side = 0; side < 2; ++side) {
            ObjId self = side == 0 ? e.a : e.b, other = side == 0 ? e.b : e.a;
            GameObject* o = resolveObject(self);
            if (!o) continue;
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                if (e.kind == 0) c->OnTriggerEnter(ObjRef(other, -1));
                else if (e.kind == 1) c->OnTriggerExit(ObjRef(other, -1));
                else c->OnCollisionEnter(ObjRef(other, -1));
                // A handler may have cleared the scene, which would leave `o` dangling.
                if (!resolveObject(self)) break;
            }
        }
    }
}

// ---- UI: buttons fire on release inside, keyboard focus ---------------------

namespace {
// Accepts null, so callers can pass the result of a cast or a link directly.
bool buttonLive(Button* b) {
    return b && b->enabled && b->interactable && b->owner_->activeInHierarchy();
}
// Tests an unrotated rectangle around the object's centre: a width of 100 at scale 2 reaches 100
// to each side. The absolute scale lets mirrored objects keep their area.
bool inside(GameObject& o, Vec2 p) {
    UIRect* r = o.get<UIRect>();
    Vec2 size = r ? r->size : Vec2{0, 0};
    Vec3 s = o.transform.lossyScale();
    Vec3 c = o.transform.position();
    return std::fabs(p.x - c.x) <= size.x * std::fabs(s.x) / 2 && std::fabs(p.y - c.y) <= size.y * std::fabs(s.y) / 2;
}
int canvasOrder(GameObject& o) {
    UIRect* r = o.get<UIRect>();
    return r ? r->canvasOrder : 0;
}
}  // namespace

// A focused button that is disabled or hidden reads as no focus, but the stored handle stays, so
// the focus returns if the button comes back.
Button* World::focusedButton() const {
    GameObject* o = resolveObject(focusObj_);
    if (!o || focusComp_ < 0 || size_t(focusComp_) >= o->components_.size()) return nullptr;
    auto* b = dynamic_cast<Button*>(o->components_[size_t(focusComp_)].get());
    return buttonLive(b) ? b : nullptr;
}

void World::setFocus(Button* b) {
    if (!b) { focusObj_ = {}; focusComp_ = -1; return; }
    focusObj_ = b->owner_->id_;
    focusComp_ = b->index_;
}

bool World::takeKey(Key k) {
    if (!input_.keyPressed(k)) return false;
    input_.takeKey(k);
    return true;
}

void World::showFocus(Button* b) {
    setFocus(b);
    focusVisible_ = b != nullptr;
}

namespace {
// Where an arrow may take the focus without a link leading there.
bool freeStop(Button* b) { return b->focusable && !b->linkedOnly; }

// Null makes runUi fall back to its nearest-button search. A linkedOnly button is accepted here,
// since a link is its way in.
Button* linkFor(const Button& from, Vec2 dir) {
    const Ref<Button>& l = dir.x < 0 ? from.links.left : dir.x > 0 ? from.links.right
                           : dir.y > 0 ? from.links.up : from.links.down;
    Button* to = l.get();
    return buttonLive(to) && to->focusable ? to : nullptr;
}
}  // namespace

// Gathers the live buttons, handles pointer press and release, then moves the focus by arrows and
// clicks the focused button.
void World::runUi() {
    std::vector<Button*> buttons;
    bool stickShown = false, blocked = false;
    for (Component* c : uiComponents_) {
        if (!c->owner_->activeInHierarchy()) continue;
        if (auto* b = dynamic_cast<Button*>(c); buttonLive(b)) buttons.push_back(b);
        else if (auto* s = dynamic_cast<AnalogStick*>(c); s && s->enabled) stickShown = true;
        else if (dynamic_cast<InputBlocker*>(c) && c->enabled) blocked = true;
    }
    blocked_ = blocked;
    // A modal overlay, or a press that a button takes, keeps this tick's tap
    // from the components.
    struct BlockAtEnd {
        Input& in;
        bool on;
        // Acts on both ways out of runUi, and after the buttons have read the input themselves.
        ~BlockAtEnd() { if (on) in.blockTaps(); }
    } blockAtEnd{input_, blocked};
    // Creation order, so ties on the canvas go to the later (upper) button.
    std::sort(buttons.begin(), buttons.end(),
              [](Button* a, Button* b) { return a->owner_->serial_ < b->owner_->serial_; });
    if (input_.pointerDown()) {
        // The `>=` below lets the later of equal buttons win: canvas orders 0, 5, 5 choose the
        // third.
        Button* top = nullptr;
        for (Button* b : buttons)
            if (inside(*b->owner_, input_.pointer()) &&
                (!top || canvasOrder(*b->owner_) >= canvasOrder(*top->owner_)))
                top = b;
        // Kept as handle and index, because the button may be destroyed between press and release.
        // A press on empty space clears it.
        pressedButtonObj_ = top ? top->owner_->id_ : ObjId{};
        pressedButtonComp_ = top ? top->index_ : -1;
        if (top) {
            focusVisible_ = false;
            if (!top->leavesTap) blockAtEnd.on = true;
        }
    }
    if (input_.pointerUp()) {
        GameObject* o = resolveObject(pressedButtonObj_);
        pressedButtonObj_ = {};
        if (o && size_t(pressedButtonComp_) < o->components_.size()) {
            auto* b = dynamic_cast<Button*>(o->components_[size_t(pressedButtonComp_)].get());
            // Clicks just when the release falls inside the button that took the press; sliding
            // off first cancels it.
            if (buttonLive(b) && inside(*o, input_.pointer())) b->click();
        }
    }
    // A visible stick reads the arrow keys itself, so the focus leaves them alone. Pointer clicks
    // were handled above and still work.
    if (stickShown || buttons.empty()) return;
    Vec2 dir{};
    if (input_.keyPressed(Key::Left) || input_.keyPressed(Key::PadLeft)) dir = {-1, 0};
    if (input_.keyPressed(Key::Right) || input_.keyPressed(Key::PadRight)) dir = {1, 0};
    if (input_.keyPressed(Key::Up) || input_.keyPressed(Key::PadUp)) dir = {0, 1};
    if (input_.keyPressed(Key::Down) || input_.keyPressed(Key::PadDown)) dir = {0, -1};
    Button* f = focusedButton();
    if (f && !f->focusable) f = nullptr;
    if (dir.x != 0 || dir.y != 0) {
        focusVisible_ = true;
        if (!f) {
            // Start at the top-left-most button.
            Button* best = nullptr;
            for (Button* b : buttons) {
                if (!freeStop(b)) continue;
                Vec3 p = b->owner_->transform.position();
                if (!best) { best = b; continue; }
                Vec3 q = best->owner_->transform.position();
                // Heights within 1 unit count as one row, where the smaller x wins: (50, 300.5)
                // beats (80, 300), and so does (50, 299.5).
                if (p.y > q.y + 1 || (std::fabs(p.y - q.y) <= 1 && p.x < q.x)) best = b;
            }
            setFocus(best);
        } else if (Button* to = linkFor(*f, dir)) {
            setFocus(to);
        } else if (!f->linksOnly) {
            Vec3 from = f->owner_->transform.position();
            Button* best = nullptr;
            float bestScore = 1e30f;
            for (Button* b : buttons) {
                if (b == f || !freeStop(b)) continue;
                Vec3 p = b->owner_->transform.position();
                Vec2 d{p.x - from.x, p.y - from.y};
                float along = d.dot(dir);
                // Leaves out buttons behind or level with the current one.
                if (along <= 1) continue;
                float across = std::fabs(d.x * dir.y - d.y * dir.x);
                // Sideways distance counts double, favouring buttons straight ahead. Going right,
                // an offset of (100, 0) scores 100 and beats (60, 30), which scores 60 + 60 = 120.
                float score = along + across * 2;
                if (score < bestScore) { bestScore = score; best = b; }
            }
            if (best) setFocus(best);
        }
    }
    // Read again, as an arrow may have moved the focus in this same tick. The keys work while the
    // focus is shown; a pointer press on a button hides it.
    f = focusedButton();
    if (f && focusVisible_ &&
        (input_.keyPressed(Key::Enter) || input_.keyPressed(Key::Z) || input_.keyPressed(Key::PadA))) {
        blockAtEnd.on = true;
        f->click();
    }
}

// ---- scenes -----------------------------------------------------------------

void World::loadScene(int index) { pendingScene_ = std::make_pair(index, std::string()); }
// Index -1 marks a request by name. The load waits for the end of the tick, and a later request
// replaces an earlier one.
void World::loadScene(const std::string& name) { pendingScene_ = std::make_pair(-1, name); }

// Replaces the scene immediately, so pointers to its objects are invalid on return. An unknown
// scene throws before anything is cleared.
void World::loadSceneNow(int index) {
    if (auto* e = scenes_.find(index)) doLoad(*e);
    else throw std::runtime_error("no scene with build index " + std::to_string(index));
}
void World::loadSceneNow(const std::string& name) {
    if (auto* e = scenes_.find(name)) doLoad(*e);
    else throw std::runtime_error("no scene named " + name);
}

// Ends routines first, since their frames may point at components, then empties the work lists and
// frees the objects. The slots keep their generations, so handles from the old scene do not match
// objects of the next.
void World::clearScene() {
    for (auto& r : routines_)
        if (r.h) { r.h.destroy(); r.h = {}; }
    routines_.clear();
    schedules_.clear();
    contacts_.clear();
    pendingStart_.clear();
    destroyQueue_.clear();
    destroyHeap_.clear();
    for (auto& s : slots_) {
        if (!s.obj) continue;
        std::unique_ptr<GameObject> o = std::move(s.obj);
        o.reset();
    }
    free_.clear();
    // Filled from the top down because allocate takes from the back: three slots give 2, 1, 0, and
    // index 0 is reused first.
    for (uint32_t i = uint32_t(slots_.size()); i-- > 0;) free_.push_back(i);
    colliders_.clear();
    uiComponents_.clear();
    ordered_.clear();
    order_.clear();
    for (auto& l : nameLists_) l.clear();
    liveCount_ = 0;
    focusObj_ = {};
    pressedButtonObj_ = {};
    focusVisible_ = false;
    blocked_ = false;
}

void World::doLoad(const SceneRegistry::Entry& e) {
    clearScene();
    // Name and index are set before the builder runs, so code called during the build sees the new
    // scene's values.
    sceneName_ = e.name;
    sceneIndex_ = e.index;
    e.build(*this);
    if (onSceneLoaded) onSceneLoaded(*this);
}

}  // namespace eng

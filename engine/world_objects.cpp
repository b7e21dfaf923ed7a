// Objects: slots with generations, creation order, names, activation, the
// start queue, the update pass and destruction.
#include <algorithm>

#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world_state.h"

namespace eng {

using detail::WorldState;

namespace {
bool entryBefore(const detail::WorldState::UpdaterKey& a, const detail::WorldState::UpdaterKey& b) {
    return a.serial != b.serial ? a.serial < b.serial : a.index < b.index;
}
// How many queued destructions ahead the objects are asked for.
constexpr size_t kDestroyAhead = 16;
// How many components of the next object to end are asked for.
constexpr size_t kComponentsAhead = 4;
// How many queued starts ahead the slots are asked for (half that for the objects).
constexpr size_t kStartAhead = 8;
// At most this many component lists of ended objects wait for reuse.
constexpr size_t kSpareLists = 4096;
// Heap order for timed destructions: the earliest on top.
bool laterFirst(const std::pair<double, ObjId>& a, const std::pair<double, ObjId>& b) { return a.first > b.first; }
}  // namespace

GameObject& WorldState::allocate(std::string name, bool isTemplate, GameObject* parent) {
    uint32_t idx;
    if (!freeSlots.empty()) {
        idx = freeSlots.back();
        freeSlots.pop_back();
        // Freed slots lie all over the table: ask for the next one's now.
        if (!freeSlots.empty()) __builtin_prefetch(&slots[freeSlots.back()], 1);
    } else {
        idx = uint32_t(slots.size());
        slots.push_back({});
    }
    detail::Slot& s = slots[idx];
    if (++s.gen == 0) s.gen = 1;
    s.obj = std::make_unique<GameObject>();
    GameObject& o = *s.obj;
    o.id_ = {idx, s.gen};
    o.template_ = isTemplate;
    o.name_ = std::move(name);
    o.createdTick_ = w.tickCount();
    o.serial_ = ++serial;
    if (parent) {
        o.parent_ = parent->id_;
        parent->children_.push_back(o.id_);
    }
    o.activeH_ = !isTemplate && (!parent || parent->activeH_);
    if (!isTemplate) {
        order.push_back(o.id_);
        ++liveCount;
        addName(o);
    }
    return o;
}

void WorldState::addName(GameObject& o) {
    auto& v = nameLists[nameId(o.name_)];
    // Destroyed objects stay listed until the list would grow. Then the list
    // keeps room for as many again as it holds live, so copies made and ended
    // at a steady count sweep it once per that many, not every few.
    if (v.size() >= 64 && v.size() == v.capacity()) {
        std::erase_if(v, [](ObjId id) { return resolveObject(id) == nullptr; });
        if (v.size() > v.capacity() / 2) v.reserve(2 * v.size());
    }
    v.push_back(o.id_);
}

// A child made under a template becomes a template too, which keeps the whole tree out of the live
// scene.
GameObject& World::create(std::string name, GameObject* parent) {
    return st_->allocate(std::move(name), parent && parent->isTemplate(), parent);
}

GameObject& World::createTemplate(std::string name, GameObject* parent) {
    GameObject& o = st_->allocate(std::move(name), true, parent);
    // Only the root is held back: parts made inside a template come out live in every copy.
    if (!parent || !parent->isTemplate()) o.active_ = false;
    st_->refreshActive(o);
    return o;
}

GameObject& WorldState::copyTree(const GameObject& src, GameObject* parent, bool asTemplate, std::string name) {
    GameObject& o = allocate(std::move(name), asTemplate, parent);
    o.tag = src.tag;
    o.active_ = src.template_ && !parent && !asTemplate ? true : src.active_;
    refreshActive(o);
    o.transform.localPosition = src.transform.localPosition;
    o.transform.localRotation = src.transform.localRotation;
    o.transform.localScale = src.transform.localScale;
    // Components first (so their start order follows the source), then children.
    if (!spareLists.empty() && !src.components_.empty()) {
        o.components_ = std::move(spareLists.back());
        spareLists.pop_back();
        // The lists taken next: the next one's room, and the one after's handle.
        if (!spareLists.empty()) __builtin_prefetch(spareLists.back().data(), 1);
        if (spareLists.size() > 1) __builtin_prefetch(&spareLists[spareLists.size() - 2]);
    }
    o.components_.reserve(src.components_.size());
    for (auto& c : src.components_) o.addComponent(c->clone());
    for (ObjId cid : src.children_)
        if (GameObject* c = resolveObject(cid)) copyTree(*c, &o, asTemplate, c->name_);
    return o;
}

// The copy has no parent, even if the source has one. Copying "Shot" gives "Shot(Clone)", and
// copying that gives "Shot(Clone)(Clone)".
GameObject& World::instantiate(const GameObject& source) {
    GameObject& o = st_->copyTree(source, nullptr, false, source.name_ + "(Clone)");
    o.active_ = true;
    if (!source.template_) o.active_ = source.active_;
    st_->refreshActive(o);
    return o;
}

// The copy is unparented, so its local position and rotation are also its world ones. The scale
// stays that of the source.
GameObject& World::instantiate(const GameObject& source, Vec3 pos, Orient rot) {
    GameObject& o = instantiate(source);
    o.transform.localPosition = pos;
    o.transform.localRotation = rot;
    return o;
}

void World::destroy(GameObject& o) {
    if (o.destroyPending_) return;
    o.destroyPending_ = true;
    if (st_->ending) st_->destroyQueue.push_back(o.id_);
    else st_->destroyAsked.push_back(&o);
}

void World::destroy(GameObject& o, double delay) {
    if (delay <= 0) { destroy(o); return; }
    double at = time_ + delay;
    // The earliest request wins. At time 10 a delay of 5 sets 15; a further delay of 2 sets 12 and
    // adds a second heap entry, while a delay of 8 is ignored. The leftover entry for 15 later
    // finds a stale id and does nothing.
    if (at >= o.destroyAt_) return;
    o.destroyAt_ = at;
    st_->destroyHeap.push_back({at, o.id_});
    std::push_heap(st_->destroyHeap.begin(), st_->destroyHeap.end(), laterFirst);
}

GameObject* World::get(ObjId id) const { return resolveObject(id); }
size_t World::objectCount() const { return st_->liveCount; }

uint32_t WorldState::nameId(const std::string& name) const {
    // Copies of one template, made by the thousand, share one name: a compare
    // is cheaper than hashing it again.
    if (lastNameId != kNoName && name == lastName) return lastNameId;
    auto it = nameIds.find(name);
    if (it != nameIds.end()) {
        lastName = name;
        lastNameId = it->second;
        return it->second;
    }
    uint32_t id = uint32_t(nameLists.size());
    nameIds.emplace(name, id);
    nameLists.emplace_back();
    lastName = name;
    lastNameId = id;
    return id;
}
GameObject* World::find(const Name& name) const {
    if (name.world != st_->worldSerial) {
        name.id = st_->nameId(name.text);
        name.world = st_->worldSerial;
    }
    return st_->findInList(name.id, name.text);
}

// Unlike the lookup by Name, this adds no list for an unknown name.
GameObject* World::find(std::string_view name) const {
    auto it = st_->nameIds.find(std::string(name));
    if (it == st_->nameIds.end()) return nullptr;
    return st_->findInList(it->second, name);
}

GameObject* WorldState::findInList(uint32_t listId, std::string_view name) const {
    for (ObjId id : nameLists[listId]) {
        GameObject* o = resolveObject(id);
        // Lists may hold ids of destroyed objects, and nameChanged lists an object without looking
        // at its template flag, so both are tested here.
        if (o && !o->template_ && o->name_ == name && o->activeInHierarchy()) return o;
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (ObjId id : st_->order)
        if (GameObject* o = resolveObject(id); o && o->activeInHierarchy() && o->tag == tag) out.push_back(o);
    return out;
}

// Includes inactive objects and those waiting to be destroyed.
std::vector<GameObject*> World::objects() const {
    std::vector<GameObject*> out;
    out.reserve(st_->liveCount);
    for (ObjId id : st_->order)
        if (GameObject* o = resolveObject(id)) out.push_back(o);
    return out;
}

// Works from the top down, as each child reads its parent's fresh state. Switching a parent off
// leaves the child's own flag alone, so switching it on again restores the child.
void WorldState::refreshActive(GameObject& o) {
    GameObject* p = resolveObject(o.parent_);
    bool a = o.active_ && !o.template_ && (!p || p->activeH_);
    o.activeH_ = a;
    for (ObjId cid : o.children_)
        if (GameObject* c = resolveObject(cid)) refreshActive(*c);
}

// Expects the new name to be set already; the old one only serves to find the list to leave.
void WorldState::nameChanged(GameObject& o, const std::string& oldName) {
    if (auto it = nameIds.find(oldName); it != nameIds.end()) std::erase(nameLists[it->second], o.id_);
    addName(o);
}

void WorldState::componentEnabled(Component& c) {
    if (!c.started_) pendingStart.push_back({c.owner_->id_, &c});
}

void WorldState::objectActivated(GameObject& o) {
    for (auto& c : o.components_)
        if (c->enabled && !c->started_) pendingStart.push_back({o.id_, c.get()});
    for (ObjId cid : o.children_)
        if (GameObject* ch = resolveObject(cid); ch && ch->active_) objectActivated(*ch);
}

void WorldState::registerComponent(Component& c) {
    const uint8_t roles = detail::rolesOf(c);
    if (roles & detail::kColliderRole) {
        auto* col = static_cast<Collider*>(&c);
        col->physIndex_ = int(colliders.size());
        colliders.push_back(physEntryOf(*col));
        if (c.owner_->listens_) listening.push_back(col);
    }
    if (roles & detail::kUiRole) uiComponents.push_back(&c);
    if (c.execOrder_ != 0) ordered.insert(std::upper_bound(ordered.begin(), ordered.end(), &c, runsBefore), &c);
    else if (c.hasUpdate()) addUpdater(c);
}

void WorldState::reallyDestroy(GameObject& o) {
    for (ObjId cid : std::vector<ObjId>(o.children_))
        if (GameObject* c = resolveObject(cid)) reallyDestroy(*c);
    ObjId id = o.id_;
    endRoutinesOf(o);
    dropSchedules(o);
    uint8_t roles = 0;
    for (auto& c : o.components_) {
        roles |= detail::rolesOf(*c);
        if (c->physIndex_ >= 0) {
            size_t i = size_t(c->physIndex_);
            colliders[i] = colliders.back();
            colliders[i].c->physIndex_ = int(i);
            colliders.pop_back();
            c->physIndex_ = -1;
            if (o.listens_) std::erase(listening, c.get());
        }
        if (c->execOrder_ != 0) std::erase(ordered, c.get());
        removeUpdater(*c);
    }
    forgetUi(o, roles & detail::kUiRole);
    if (GameObject* p = resolveObject(o.parent_)) std::erase(p->children_, id);
    // Routines hold frames that may point at this object's components: end them first.
    killRoutineFramesOf(o);
    if (!o.template_) --liveCount;
    detail::Slot& s = slots[id.index];
    std::unique_ptr<GameObject> dying = std::move(s.obj);
    freeSlots.push_back(id.index);
    // The components end first, while the rest of their object still stands.
    dying->components_.clear();
    if (dying->components_.capacity() != 0 && spareLists.size() < kSpareLists)
        spareLists.push_back(std::move(dying->components_));
    dying.reset();
}

void WorldState::runDestructions() {
    // Timed destructions that fell due.
    double time = w.time();
    double eps = detail::dueEpsilon(World::kTickSeconds * w.timeScale());
    while (!destroyHeap.empty() && destroyHeap.front().first <= time + eps) {
        ObjId id = destroyHeap.front().second;
        std::pop_heap(destroyHeap.begin(), destroyHeap.end(), laterFirst);
        destroyHeap.pop_back();
        if (GameObject* o = resolveObject(id); o && o->destroyAt_ <= time + eps) w.destroy(*o);
    }
    // Handles for the objects asked for by address, in the order they were asked.
    for (size_t k = 0; k < destroyAsked.size(); ++k) {
        if (k + kDestroyAhead < destroyAsked.size()) __builtin_prefetch(&destroyAsked[k + kDestroyAhead]->id_);
        destroyQueue.push_back(destroyAsked[k]->id_);
    }
    destroyAsked.clear();
    ending = true;
    while (!destroyQueue.empty()) {
        std::vector<ObjId>& q = destroying;
        q.clear();
        q.swap(destroyQueue);
        // The objects lie cold all over memory, as do their component lists and
        // components, and the colliders moved into the holes their colliders
        // leave: ask for each a few steps before it is needed.
        for (size_t k = 0; k < q.size(); ++k) {
            if (k + kDestroyAhead < q.size() && q[k + kDestroyAhead].index < slots.size())
                __builtin_prefetch(&slots[q[k + kDestroyAhead].index]);
            if (k + kDestroyAhead / 2 < q.size()) {
                if (GameObject* p = resolveObject(q[k + kDestroyAhead / 2])) {
                    const char* b = reinterpret_cast<const char*>(p);
                    for (size_t line = 0; line < sizeof(GameObject); line += 64) __builtin_prefetch(b + line);
                }
            }
            if (k + kDestroyAhead / 4 < q.size()) {
                if (GameObject* p = resolveObject(q[k + kDestroyAhead / 4])) __builtin_prefetch(p->components_.data());
            }
            if (k + 1 < q.size()) {
                if (GameObject* p = resolveObject(q[k + 1])) {
                    size_t m = std::min(p->components_.size(), kComponentsAhead);
                    for (size_t j = 0; j < m; ++j) __builtin_prefetch(p->components_[j].get(), 1);
                }
            }
            if (colliders.size() > kDestroyAhead) __builtin_prefetch(colliders[colliders.size() - kDestroyAhead].c);
            if (GameObject* o = resolveObject(q[k])) reallyDestroy(*o);
        }
    }
    ending = false;
    if (order.size() > 64 && order.size() > 2 * liveCount + 16)
        std::erase_if(order, [](ObjId id) { return resolveObject(id) == nullptr; });
}

void WorldState::runStarts(size_t startable) {
    if (pendingStart.empty()) return;
    const uint64_t tick = w.tickCount();
    std::vector<Component*>& ready = startReady;
    std::vector<PendingStart>& later = startLater;
    ready.clear();
    later.clear();
    const size_t n = pendingStart.size();
    const PendingStart* pending = pendingStart.data();
    for (size_t i = 0; i < n; ++i) {
        // The copies made last tick lie cold by now: ask for their slots, then
        // their objects and components, a few entries ahead.
        if (i + kStartAhead < n && pending[i + kStartAhead].obj.index < slots.size())
            __builtin_prefetch(&slots[pending[i + kStartAhead].obj.index]);
        if (i + kStartAhead / 2 < n) {
            const PendingStart& p = pending[i + kStartAhead / 2];
            __builtin_prefetch(p.c);
            if (GameObject* o = resolveObject(p.obj)) {
                __builtin_prefetch(o);
                __builtin_prefetch(&o->createdTick_);
            }
        }
        // Entries are handles: a component destroyed meanwhile just drops out.
        GameObject* owner = resolveObject(pending[i].obj);
        if (!owner) continue;
        Component* c = pending[i].c;
        if (c->started_ || !c->enabled) continue;
        GameObject& o = *owner;
        if (i >= startable || o.createdTick_ >= tick || c->addedTick_ >= tick) { later.push_back(pending[i]); continue; }
        if (!o.activeInHierarchy()) continue;
        ready.push_back(c);
    }
    pendingStart.swap(later);
    // The keys are unique (one object serial and place per component), so a plain
    // sort keeps the order. The queue mostly holds creation order already.
    if (!std::is_sorted(ready.begin(), ready.end(), runsBefore)) std::sort(ready.begin(), ready.end(), runsBefore);
    // Starting can destroy nothing at once, but can enable others: they wait a tick.
    std::vector<PendingStart>& ids = startIds;
    ids.clear();
    for (Component* c : ready) ids.push_back({c->owner_->id_, c});
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!resolveObject(ids[i].obj)) continue;
        Component* c = ids[i].c;
        if (c->started_ || !c->enabled) continue;
        c->started_ = true;
        c->Start();
    }
}

bool WorldState::runsBefore(const Component* a, const Component* b) {
    if (a->execOrder_ != b->execOrder_) return a->execOrder_ < b->execOrder_;
    if (a->owner_->serial_ != b->owner_->serial_) return a->owner_->serial_ < b->owner_->serial_;
    return a->index_ < b->index_;
}

void WorldState::addUpdater(Component& c) {
    if (walking) { addedDuringWalk.push_back(&c); return; }
    const Updater u{c.owner_, &c, c.updateRunner()};
    const UpdaterKey key{c.owner_->serial_, c.index_};
    if (updaters.empty() || entryBefore(updaterKeys.back(), key)) {
        c.updIndex_ = int(updaters.size());
        updaters.push_back(u);
        updaterKeys.push_back(key);
        return;
    }
    // A component added to an older object runs in that object's place.
    auto at = std::upper_bound(updaterKeys.begin(), updaterKeys.end(), key, entryBefore);
    size_t pos = size_t(at - updaterKeys.begin());
    updaterKeys.insert(at, key);
    updaters.insert(updaters.begin() + std::ptrdiff_t(pos), u);
    for (size_t i = pos; i < updaters.size(); ++i)
        if (updaters[i].c) updaters[i].c->updIndex_ = int(i);
}

// Blanks the entry instead of erasing it, so the indices of the others hold even during the update
// pass.
void WorldState::removeUpdater(Component& c) {
    if (c.updIndex_ < 0) return;
    updaters[size_t(c.updIndex_)].c = nullptr;
    updaters[size_t(c.updIndex_)].run = nullptr;
    c.updIndex_ = -1;
    ++deadUpdaters;
}

void WorldState::compactUpdaters() {
    if (deadUpdaters == 0) return;
    size_t kept = 0;
    for (size_t i = 0; i < updaters.size(); ++i) {
        if (!updaters[i].c) continue;
        updaters[kept] = updaters[i];
        updaterKeys[kept] = updaterKeys[i];
        updaters[kept].c->updIndex_ = int(kept);
        ++kept;
    }
    updaters.resize(kept);
    updaterKeys.resize(kept);
    deadUpdaters = 0;
}

void WorldState::runUpdates() {
    const uint64_t tick = w.tickCount();
    auto eligible = [tick](Component* c) {
        GameObject* o = c->owner_;
        return c->enabled && c->started_ && c->addedTick_ < tick && o->createdTick_ < tick &&
               o->activeInHierarchy();
    };
    // Components with a declared order run before (negative, such as input
    // controls) or after (positive) the rest, lower first, as Start does.
    orderedNow.assign(ordered.begin(), ordered.end());
    for (Component* c : orderedNow)
        if (c->execOrder_ < 0 && eligible(c)) c->Update();
    // The rest in creation order of their objects, then by their place on it.
    // A component's object was made no later than the component was added,
    // so the component's own tick says whether it is new.
    walking = true;
    // Neighbours of one class run through one loop (see Component::runUpdates).
    const size_t n = updaters.size();
    for (size_t i = 0; i < n && i < updaters.size();) {
        const detail::UpdateRun run = updaters[i].run;
        if (!run) { ++i; continue; }
        i = run(updaters, i, n, tick);
    }
    // Must be cleared first, or addUpdater would append to the very list being read below.
    walking = false;
    for (Component* c : addedDuringWalk) addUpdater(*c);
    addedDuringWalk.clear();
    // With 300 entries, 75 blanks are still tolerated and 76 trigger the clean-up.
    if (deadUpdaters > 64 && deadUpdaters * 4 > updaters.size()) compactUpdaters();
    for (Component* c : orderedNow)
        if (c->execOrder_ > 0 && eligible(c)) c->Update();
}

void WorldState::clearObjects() {
    pendingStart.clear();
    destroyQueue.clear();
    destroyHeap.clear();
    for (auto& s : slots) {
        if (!s.obj) continue;
        std::unique_ptr<GameObject> o = std::move(s.obj);
        o.reset();
    }
    // Asks made by the components just ended name objects that are gone now.
    destroyAsked.clear();
    freeSlots.clear();
    for (uint32_t i = uint32_t(slots.size()); i-- > 0;) freeSlots.push_back(i);
    ordered.clear();
    updaters.clear();
    updaterKeys.clear();
    addedDuringWalk.clear();
    deadUpdaters = 0;
    order.clear();
    for (auto& l : nameLists) l.clear();
    liveCount = 0;
}

}  // namespace eng

#pragma once
// The world's bookkeeping, shared by its parts: objects (world_objects.cpp),
// the scheduler (world_scheduler.cpp), routines (world_routines.cpp), contacts
// (world_contacts.cpp), UI focus (world_ui.cpp) and scenes (world_scenes.cpp).
// Only engine sources include this.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/world.h"

namespace eng {

class Collider;

namespace detail {

struct Slot {
    std::unique_ptr<GameObject> obj;
    uint32_t gen = 0;
};

struct Scheduled {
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

struct RoutineEntry {
    uint64_t id;
    ObjId owner;
    int comp;
    std::string name;
    Routine::Handle h;
    uint64_t startTick;
    bool dead = false;
};

struct ContactKey {
    ObjId a, b;
    int ca, cb;
    bool operator==(const ContactKey&) const = default;
};
struct ContactHash {
    size_t operator()(const ContactKey& k) const {
        uint64_t h = (uint64_t(k.a.index) << 32 | k.a.gen) * 0x9E3779B97F4A7C15ull;
        h ^= (uint64_t(k.b.index) << 32 | k.b.gen) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        h ^= uint64_t(uint32_t(k.ca)) * 0xBF58476D1CE4E5B9ull + uint64_t(uint32_t(k.cb));
        return size_t(h);
    }
};
struct Contact {
    ObjId a, b;
    int ca, cb;
    bool trigger;
    uint64_t seenTick;
};

// Due times within this of now count as due (scaled time drifts by rounding).
// Buttons, sticks and input blockers: the parts the UI pass looks at.
enum : uint8_t { kColliderRole = 1, kUiRole = 2 };
uint8_t rolesOf(const Component& c);

inline double dueEpsilon(double dt) { return dt * 0.01 < 1e-7 ? dt * 0.01 : 1e-7; }

struct WorldState {
    explicit WorldState(World& world) : w(world) {}
    World& w;

    // ---- objects (world_objects.cpp)
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<ObjId> order;  // creation order, compacted lazily
    size_t liveCount = 0;
    mutable std::unordered_map<std::string, uint32_t> nameIds;
    mutable std::vector<std::vector<ObjId>> nameLists;
    // The last name looked up and its id (names never lose their id in a world).
    static constexpr uint32_t kNoName = ~uint32_t(0);
    mutable std::string lastName;
    mutable uint32_t lastNameId = kNoName;
    uint64_t worldSerial = 0;
    uint64_t serial = 0;
    // A component waiting for Start. Components end only with their object, so
    // the pointer holds while the handle of its object resolves.
    struct PendingStart {
        ObjId obj;
        Component* c;
    };
    std::vector<PendingStart> pendingStart;  // components waiting for Start
    // Kept between ticks so that a tick allocates nothing.
    std::vector<Component*> startReady;
    std::vector<PendingStart> startLater, startIds;
    std::vector<ObjId> destroying;
    std::vector<ObjId> destroyQueue;
    // Objects asked to end outside the end-of-tick pass, queued by address: their
    // handle lies in a line the update pass does not read. Every one is still
    // alive when the pass takes them (objects end only there, or with the scene,
    // which empties the queue); asks made during the pass go by handle.
    std::vector<GameObject*> destroyAsked;
    bool ending = false;
    // Component lists of ended objects, kept with their room for the next copies
    // made (each copy would otherwise ask the heap for its list).
    std::vector<std::vector<std::unique_ptr<Component>>> spareLists;
    // Timed destructions, earliest first (entries go stale when an earlier request wins).
    std::vector<std::pair<double, ObjId>> destroyHeap;
    std::vector<Component*> ordered;  // components with a nonzero execution order, in running order
    std::vector<Component*> orderedNow;
    // Components with an Update and no declared order, in running order.
    using Updater = detail::Updater;
    std::vector<Updater> updaters;
    // Each entry's place in the running order: its object's serial, then the
    // component's place on it (kept for ended entries too, until compaction).
    struct UpdaterKey {
        uint64_t serial;
        int index;
    };
    std::vector<UpdaterKey> updaterKeys;
    std::vector<Component*> addedDuringWalk;
    size_t deadUpdaters = 0;
    bool walking = false;

    GameObject& allocate(std::string name, bool isTemplate, GameObject* parent);
    GameObject& copyTree(const GameObject& src, GameObject* parent, bool asTemplate, std::string name);
    void addName(GameObject& o);
    void reallyDestroy(GameObject& o);
    void runStarts(size_t startable);
    void runUpdates();
    static bool runsBefore(const Component* a, const Component* b);
    void addUpdater(Component& c);
    void removeUpdater(Component& c);
    void compactUpdaters();
    void runDestructions();
    uint32_t nameId(const std::string& name) const;
    GameObject* findInList(uint32_t id, std::string_view name) const;
    void componentEnabled(Component& c);
    void objectActivated(GameObject& o);
    void registerComponent(Component& c);
    void nameChanged(GameObject& o, const std::string& oldName);
    void refreshActive(GameObject& o);
    void clearObjects();

    // ---- scheduler (world_scheduler.cpp)
    std::vector<std::unique_ptr<Scheduled>> schedules;
    uint64_t scheduleSeq = 0;
    bool schedulesDirty = false;

    void schedule(Component& c, std::string name, double delay, double period, bool repeat,
                  std::function<void()> fn);
    void cancelSchedules(const Component& c, std::string_view name = {});
    bool hasSchedule(const Component& c, std::string_view name) const;
    void runSchedules();
    void dropSchedules(GameObject& o);
    void clearSchedules();

    // ---- routines (world_routines.cpp)
    std::vector<std::unique_ptr<RoutineEntry>> routines;  // in start order
    std::unordered_map<uint64_t, RoutineEntry*> routineById;
    uint64_t routineSeq = 0;
    bool routinesDirty = false;

    RoutineHandle startRoutine(Component& c, std::string name, Routine r);
    void stopRoutine(RoutineHandle h);
    void stopRoutines(const Component& c, std::string_view name = {});
    bool routineRunning(RoutineHandle h) const;
    void markDead(RoutineEntry& r);
    void resume(RoutineEntry& r);
    void runRoutines(bool endOfFrame);
    void endRoutinesOf(GameObject& o);
    void killRoutineFramesOf(GameObject& o);
    void sweepRoutines();
    void clearRoutines();

    // ---- contacts (world_contacts.cpp)
    // Every live collider beside its object and what the contact pass's cheap
    // sweep needs of the collider, so that sweep reads only the object.
    struct PhysEntry {
        Collider* c;
        GameObject* o;
        float boxReachSq;  // a box's reachSq(), kept up to date by its setters; -1 for other shapes
    };
    std::vector<PhysEntry> colliders;
    std::vector<Collider*> listening;  // colliders whose object wants contacts, in registration order
    std::unordered_map<ContactKey, Contact, ContactHash> contacts;
    struct ContactEvent { ObjId a; ObjId b; int kind; };  // 0 trigger enter, 1 trigger exit, 2 collision enter
    std::vector<ContactEvent> contactEvents;  // kept between ticks so a tick allocates nothing
    std::vector<Collider*> listeners;
    std::vector<uint32_t> nearBuf;  // colliders that pass the cheap test, per listener

    void runPhysics();
    void startListening(GameObject& o);
    static PhysEntry physEntryOf(Collider& c);
    // The eight bytes from the parent handle's generation on: then come the
    // active-in-hierarchy, ending and listening flags (checked in world_contacts.cpp).
    static const void* parentAndFlags(const GameObject& o) { return &o.parent_.gen; }
    void reshaped(Collider& c);

    // ---- UI focus (world_ui.cpp)
    std::vector<Component*> uiComponents;
    ObjId pressedButtonObj{};
    int pressedButtonComp = -1;
    ObjId focusObj{};
    int focusComp = -1;
    bool focusVisible = false;
    bool blocked = false;  // an active modal overlay holds the input this tick
    std::vector<ObjId> openScopes;  // the focus scopes shown last tick

    void runUi();
    // hasUi: one of its components has the UI role.
    void forgetUi(GameObject& o, bool hasUi);
    void clearUi();

    // ---- scenes (world_scenes.cpp)
    void runSceneLoad();
    void clearScene();
    void doLoad(const SceneRegistry::Entry& e);

    static WorldState& of(World& world) { return *world.st_; }
};

}  // namespace detail
}  // namespace eng

#pragma once
// The world: live objects and templates, the tick, the scheduler, routines,
// physics contacts, time, randomness and scene loading.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core.h"
#include "engine/input.h"
#include "engine/random.h"

namespace eng {

class Collider;
class Button;

// Scene builders by build index and name.
class SceneRegistry {
public:
    using Builder = std::function<void(World&)>;
    void add(int index, std::string name, Builder b);
    bool has(int index) const;
    bool has(const std::string& name) const;
    struct Entry { int index; std::string name; Builder build; };
    const Entry* find(int index) const;
    const Entry* find(const std::string& name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

class World {
public:
    static constexpr double kTickSeconds = 1.0 / 60.0;

    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // A template: inactive, outside the live scene, never updated or found.
    GameObject& createTemplate(std::string name, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& source, Vec3 pos, Orient rot);
    GameObject& instantiate(const GameObject& source);
    void destroy(GameObject& o);
    void destroy(GameObject& o, double delay);
    GameObject* find(std::string_view name) const;  // active objects only
    // Interned name for lookups made every frame by many objects.
    struct Name {
        explicit Name(std::string n) : text(std::move(n)) {}
        std::string text;
        mutable uint64_t world = 0;
        mutable uint32_t id = 0;
    };
    GameObject* find(const Name& name) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* get(ObjId id) const;
    // Live objects in creation order.
    std::vector<GameObject*> objects() const;
    size_t objectCount() const { return liveCount_; }

    // The tick (see the contract in DESIGN.md).
    void tick(const InputFrame& in);
    void tick() { tick(InputFrame{}); }
    void ticks(int n) { for (int i = 0; i < n; ++i) tick(); }

    // Time.
    uint64_t tickCount() const { return tick_; }
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float deltaTime() const { return float(kTickSeconds * timeScale_); }

    const Input& input() const { return input_; }
    Random& random() { return random_; }
    Random& looks() { return looks_; }
    void reseed(uint64_t seed);

    // Scenes: loading happens at the end of the tick that asked for it.
    SceneRegistry& scenes() { return scenes_; }
    void loadScene(int index);
    void loadScene(const std::string& name);
    void loadSceneNow(int index);
    void loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    int sceneIndex() const { return sceneIndex_; }
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    // Called after a scene has been built (the program hooks pause overlays etc.).
    std::function<void(World&)> onSceneLoaded;

    // Keyboard focus over interactable buttons (shown as an outline).
    Button* focusedButton() const;
    void setFocus(Button* b);
    // Moves the focus and shows its outline, as an arrow key would.
    void showFocus(Button* b);
    bool focusVisible() const { return focusVisible_; }
    // True when this tick's key press had not been used yet; uses it up, so
    // later readers (the pause key, say) no longer see it.
    bool takeKey(Key k);
    // An active modal overlay holds the input this tick.
    bool inputBlocked() const { return blocked_; }

    // Internals used by components.
    struct Scheduled;
    void schedule(Component& c, std::string name, double delay, double period, bool repeat,
                  std::function<void()> fn);
    void cancelSchedules(const Component& c, std::string_view name = {});
    bool hasSchedule(const Component& c, std::string_view name) const;
    RoutineHandle startRoutine(Component& c, std::string name, Routine r);
    void stopRoutine(RoutineHandle h);
    void stopRoutines(const Component& c, std::string_view name = {});
    bool routineRunning(RoutineHandle h) const;
    void componentEnabled(Component& c);
    void objectActivated(GameObject& o);
    void registerComponent(Component& c);
    void nameChanged(GameObject& o, const std::string& oldName);
    void refreshActive(GameObject& o);
    uint64_t nextSerial() { return ++serial_; }

private:
    struct Slot {
        std::unique_ptr<GameObject> obj;
        uint32_t gen = 0;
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
public:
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

private:
    struct Contact {
        ObjId a, b;
        int ca, cb;
        bool trigger;
        uint64_t seenTick;
    };

    GameObject& allocate(std::string name, bool isTemplate, GameObject* parent);
    GameObject& copyTree(const GameObject& src, GameObject* parent, bool asTemplate);
    void reallyDestroy(GameObject& o);
    void runStarts(size_t startable);
    void runUpdates();
    void prefetchObject(ObjId id, bool components) const;
    void runSchedules();
    void runRoutines(bool endOfFrame);
    void resume(RoutineEntry& r);
    void runPhysics();
    void runUi();
    void endOfTick();
    void clearScene();
    void doLoad(const SceneRegistry::Entry& e);

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<ObjId> order_;  // creation order, compacted lazily
    size_t liveCount_ = 0;
    uint32_t nameId(const std::string& name) const;
    GameObject* findInList(uint32_t id, std::string_view name) const;
    mutable std::unordered_map<std::string, uint32_t> nameIds_;
    mutable std::vector<std::vector<ObjId>> nameLists_;
    uint64_t worldSerial_ = 0;
    std::vector<std::pair<ObjId, int>> pendingStart_;  // components waiting for Start
    std::vector<Collider*> colliders_;
    std::vector<ObjId> destroyQueue_;
    // Timed destructions, earliest first (entries go stale when an earlier request wins).
    std::vector<std::pair<double, ObjId>> destroyHeap_;
    std::vector<std::unique_ptr<Scheduled>> schedules_;
    std::vector<RoutineEntry> routines_;
    std::unordered_map<ContactKey, Contact, ContactHash> contacts_;
    std::vector<Component*> uiComponents_;
    std::vector<Component*> ordered_;  // components with a nonzero execution order
    ObjId pressedButtonObj_{};
    int pressedButtonComp_ = -1;
    ObjId focusObj_{};
    int focusComp_ = -1;
    bool focusVisible_ = false;
    bool blocked_ = false;

    uint64_t tick_ = 0;
    uint64_t serial_ = 0;
    uint64_t scheduleSeq_ = 0;
    uint64_t routineSeq_ = 0;
    double time_ = 0, realTime_ = 0;
    float timeScale_ = 1;
    Input input_;
    Random random_, looks_;
    SceneRegistry scenes_;
    std::optional<std::pair<int, std::string>> pendingScene_;
    std::string sceneName_;
    int sceneIndex_ = -1;
    bool inRoutinePass_ = false;
    World* previous_ = nullptr;

    friend GameObject* resolveObject(ObjId id);
};

}  // namespace eng

#pragma once
// Objects, components, transforms and generational handles.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/pool.h"
#include "engine/routine.h"

namespace eng {

using Json = nlohmann::ordered_json;

class GameObject;
class Component;
class World;
class Transform;
template <class T>
class Ref;
namespace detail {
struct WorldState;
struct RoutineEntry;
struct Scheduled;
struct Updater;
// Runs the update pass from entry i over the entries that share its runner
// and returns the index after them (always at least i + 1).
using UpdateRun = size_t (*)(const std::vector<Updater>& ups, size_t i, size_t n, uint64_t tick);
// Walks over more entries than this also ask for objects far ahead (see walkUpdates).
constexpr size_t kFarFrom = 32768;
}  // namespace detail

namespace detail {
extern World* g_world;
[[noreturn]] void noWorld();
}  // namespace detail
// The running world (one at a time).
inline World& world() {
    if (!detail::g_world) detail::noWorld();
    return *detail::g_world;
}
// The running world, or nullptr outside one.
inline World* currentWorld() { return detail::g_world; }

// Generational handle of an object slot.
struct ObjId {
    uint32_t index = 0;
    uint32_t gen = 0;  // 0 = empty
    bool operator==(const ObjId&) const = default;
    explicit operator bool() const { return gen != 0; }
};

GameObject* resolveObject(ObjId id);

// Handle to an object (T = GameObject) or to one of its components. Reads as
// empty once the object is destroyed; never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(ObjId obj, int comp) : obj_(obj), comp_(comp) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& o) : obj_(o.objId()), comp_(o.compIndex()) {}

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjId objId() const { return obj_; }
    int compIndex() const { return comp_; }
    bool operator==(const Ref& o) const { return obj_ == o.obj_ && comp_ == o.comp_; }
    void reset() { obj_ = {}; comp_ = -1; }

private:
    ObjId obj_{};
    int comp_ = -1;
};

using ObjRef = Ref<GameObject>;

// Position, orientation and scale relative to the parent (or the world).
class Transform {
public:
    Vec3 localPosition{};
    Orient localRotation{};
    Vec3 localScale{1, 1, 1};

    GameObject* owner = nullptr;

    // World-space accessors walk the parent chain.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Orient rotation() const;
    void setRotation(Orient r);
    Vec3 lossyScale() const;
    Affine localToWorld() const;  // inline below, without a parent walk when there is no parent
    Vec2 transformPoint(Vec2 local) const { return localToWorld().apply(local); }
    Vec2 inverseTransformPoint(Vec2 worldPt) const { return localToWorld().inverse().apply(worldPt); }
    // Turn about the own z axis (multiplies on the right).
    void rotateZ(float degrees) { localRotation = localRotation * Orient::fromDegrees(degrees); }
    // Move along the own axes; the rotation decides the direction, not the scale.
    void translateLocal(Vec2 d);  // inline below
    GameObject* parent() const;
    void setParent(GameObject* p, bool keepWorld = true);

private:
    Affine parentChain(Affine local) const;
    void translateWithParent(Vec2 d);
};

class Component {
public:
    bool enabled = true;

    Component() = default;
    Component(const Component& o) : enabled(o.enabled) {}
    static void* operator new(size_t bytes) { return pool::allocate(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { pool::release(p, bytes); }
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;
    virtual std::unique_ptr<Component> clone() const = 0;

    virtual void Start() {}
    virtual void Update() {}
    virtual void OnTriggerEnter(ObjRef other) {}
    virtual void OnTriggerExit(ObjRef other) {}
    virtual void OnCollisionEnter(ObjRef other) {}
    // False when the class has no Update of its own (the tick skips it).
    virtual bool hasUpdate() const { return true; }
    // How the update pass calls this component: a run of neighbours of one
    // class goes through one loop that calls their Update directly.
    virtual detail::UpdateRun updateRunner() const { return &runUpdates<Component>; }
    // Lower runs first among components starting or updating in one tick.
    virtual int executionOrder() const { return 0; }
    // Components that take part in contacts make their colliders listeners.
    virtual bool wantsContacts() const { return false; }
    // Inspectable components report a class name and their public fields.
    virtual const char* typeName() const { return nullptr; }
    virtual void fields(Json& out) const {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    void setEnabled(bool e);
    template <class T = Component>
    Ref<T> ref() const;

    // Scheduled calls by name, in scaled game time.
    void invoke(std::string name, double delay, std::function<void()> fn);
    void invokeRepeating(std::string name, double first, double period, std::function<void()> fn);
    void cancelInvoke();
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;

    // Timed routines; the first part runs at once, up to its first wait.
    RoutineHandle startRoutine(std::string name, Routine r);
    void stopRoutine(RoutineHandle h);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRunning(RoutineHandle h) const;

    // Position among its object's components.
    int index() const { return index_; }
    // Enabled, started, and added before this tick: its Update runs.
    bool ready(uint64_t tick) const { return enabled & started_ & (addedTick_ < tick); }

protected:
    // The update pass over a run of components of class D (Component: any class,
    // through the virtual call). Defined after GameObject.
    template <class D>
    static size_t runUpdates(const std::vector<detail::Updater>& ups, size_t i, size_t n, uint64_t tick);

private:
    friend class GameObject;
    friend class World;
    friend struct detail::WorldState;
    template <class>
    friend class Ref;

    // Packed behind `enabled`, so a small component's own fields share its first cache line.
    bool started_ = false;
    int index_ = -1;
    GameObject* owner_ = nullptr;
    uint64_t addedTick_ = 0;
    int physIndex_ = -1;  // colliders only
    int updIndex_ = -1;   // place in the update pass, if it has an Update
    int execOrder_ = 0;
};

// CRTP helper: gives clone() by copying every field.
template <class D, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<D>(static_cast<const D&>(*this));
    }
    bool hasUpdate() const override { return !std::is_same_v<decltype(&D::Update), void (Component::*)()>; }
    detail::UpdateRun updateRunner() const override {
        // Only for an object that is a D itself: a subclass may have its own Update.
        if (typeid(*this) == typeid(D)) return &Component::template runUpdates<D>;
        return Base::updateRunner();
    }
};

class GameObject {
public:
    Transform transform;

private:
    // What every tick reads of every object, beside the transform.
    ObjId parent_{};
    bool activeH_ = false;  // active in hierarchy, kept up to date by the world
    bool destroyPending_ = false;
    bool listens_ = false;
    bool active_ = true;
    bool template_ = false;

public:

    GameObject() { transform.owner = this; }
    static void* operator new(size_t bytes) { return pool::allocate(bytes); }
    static void operator delete(void* p, size_t bytes) noexcept { pool::release(p, bytes); }
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n);
    std::string tag = "Untagged";

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeH_; }
    void setActive(bool a);
    bool isTemplate() const { return template_; }
    bool isDestroying() const { return destroyPending_; }
    // The scaled time its timed destruction is due at (infinity for none).
    double destroyAt() const { return destroyAt_; }

    ObjRef ref() const { return ObjRef(id_, -1); }
    ObjId id() const { return id_; }

    template <class T, class... A>
    T& add(A&&... args);
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    Ref<T> getRef() const {
        for (auto& c : components_)
            if (dynamic_cast<T*>(c.get())) return Ref<T>(id_, c->index_);
        return {};
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<ObjId>& children() const { return children_; }
    GameObject* child(std::string_view name) const;
    // Creation serial: a later object has a larger one.
    uint64_t serial() const { return serial_; }

    Component& addComponent(std::unique_ptr<Component> c);

private:
    friend class Component;
    friend class Transform;
    friend class World;
    friend struct detail::WorldState;
    template <class>
    friend class Ref;

    ObjId id_{};
    uint64_t createdTick_ = 0;
    uint64_t serial_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<ObjId> children_;
    std::string name_;
    double destroyAt_ = std::numeric_limits<double>::infinity();
    // What it owns in the world's lists, so that destroying it costs only that.
    std::vector<detail::RoutineEntry*> routines_;
    std::vector<detail::Scheduled*> schedules_;
};

template <class T, class... A>
T& GameObject::add(A&&... args) {
    return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
}

inline Transform& Component::transform() const { return owner_->transform; }

namespace detail {
// One entry of the update pass: components with an Update and no declared order.
// Its place in the running order lies beside it, in the world's own list:
// the pass reads only these three.
struct Updater {
    GameObject* o;
    Component* c;      // null once destroyed
    UpdateRun run;     // null once destroyed
};
}  // namespace detail

namespace detail {
// Walks over fewer entries than this find their objects in the first-level
// cache: asking ahead would only cost instructions.
constexpr size_t kNearFrom = 256;

// The update pass over one run of class D, asking for the objects ahead when
// the list is long (Near) and, when it is too long for the second-level cache,
// further ahead still (Far).
template <class D, bool Near, bool Far>
size_t walkUpdates(const Updater* ups, size_t i, size_t n, uint64_t tick, UpdateRun self) {
    constexpr size_t kNear = 20, kFar = 64;
    do {
        if constexpr (Far) {
            if (i + kFar < n) {
                __builtin_prefetch(ups[i + kFar].o, 0, 1);
                __builtin_prefetch(ups[i + kFar].c, 0, 1);
            }
        }
        if constexpr (Near) {
            if (i + kNear < n) {
                __builtin_prefetch(ups[i + kNear].o);
                __builtin_prefetch(ups[i + kNear].c);
            }
        }
        // Read afresh each time: an Update may end components further on.
        Component* c = ups[i].c;
        if (c && ups[i].o->activeInHierarchy() && c->ready(tick)) {
            if constexpr (std::is_same_v<D, Component>) c->Update();
            else static_cast<D*>(c)->D::Update();
        }
        ++i;
        // An ended entry (no runner) does not break the run: ended copies lie
        // all through a list of projectiles until it is compacted.
    } while (i < n && (ups[i].run == self || ups[i].run == nullptr));
    return i;
}
}  // namespace detail

template <class D>
size_t Component::runUpdates(const std::vector<detail::Updater>& v, size_t i, size_t n, uint64_t tick) {
    // The pass never grows, shrinks or moves the list while it walks (entries
    // of ended components are only emptied), so its start and n still hold.
    const detail::Updater* ups = v.data();
    const detail::UpdateRun self = ups[i].run;
    if (n > detail::kFarFrom) return detail::walkUpdates<D, true, true>(ups, i, n, tick, self);
    if (n > detail::kNearFrom) return detail::walkUpdates<D, true, false>(ups, i, n, tick, self);
    return detail::walkUpdates<D, false, false>(ups, i, n, tick, self);
}

inline Affine Transform::localToWorld() const {
    const Orient& r = localRotation;
    Affine m{r.m00 * localScale.x, r.m01 * localScale.y, r.m10 * localScale.x,
             r.m11 * localScale.y, localPosition.x, localPosition.y};
    return owner->parent_ ? parentChain(m) : m;
}

inline void Transform::translateLocal(Vec2 d) {
    if (owner->parent_) { translateWithParent(d); return; }
    Vec2 w = localRotation.apply(d);
    localPosition = {localPosition.x + w.x, localPosition.y + w.y, localPosition.z};
}

template <class T>
Ref<T> Component::ref() const {
    return Ref<T>(owner_->id_, index_);
}

template <class T>
T* Ref<T>::get() const {
    GameObject* o = resolveObject(obj_);
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return o;
    } else {
        if (comp_ < 0 || comp_ >= int(o->components_.size())) return nullptr;
        return dynamic_cast<T*>(o->components_[size_t(comp_)].get());
    }
}

}  // namespace eng

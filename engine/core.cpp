/*
 * Works out world-space transforms by walking up the parent handles on each call, with nothing
 * cached, and passes timed calls, routines, activation and registration to the running world's
 * state. A template's names and components are stored without being announced to that world. Calls
 * that reach the state need a running world, because world() does not return without one.
 */
#include "engine/core.h"

#include "engine/physics.h"
#include "engine/world.h"
#include "engine/world_state.h"

namespace eng {

using detail::WorldState;

namespace {
WorldState& current() { return WorldState::of(world()); }

// Scales first, then rotates, then moves: unrotated, with scale (2, 3) and position (5, 0), the
// point (1, 1) lands on (7, 3).
Affine localAffine(const Transform& t) {
    const Orient& r = t.localRotation;
    return {r.m00 * t.localScale.x, r.m01 * t.localScale.y, r.m10 * t.localScale.x,
            r.m11 * t.localScale.y, t.localPosition.x, t.localPosition.y};
}
}  // namespace

GameObject* Transform::parent() const { return owner->parent_ ? resolveObject(owner->parent_) : nullptr; }

// Each ancestor multiplies on the left, so the outermost parent is applied last.
Affine Transform::parentChain(Affine m) const {
    for (GameObject* p = parent(); p; p = p->transform.parent()) m = localAffine(p->transform) * m;
    return m;
}

Vec3 Transform::position() const {
    GameObject* p = parent();
    if (!p) return localPosition;
    Vec2 w = p->transform.localToWorld().apply(localPosition.xy());
    return {w.x, w.y, localPosition.z};
}

void Transform::setPosition(Vec3 pos) {
    GameObject* p = parent();
    if (!p) { localPosition = pos; return; }
    // Needs a parent chain with no zero scale, or there is no inverse to apply. z bypasses the
    // parents, matching position().
    Vec2 l = p->transform.localToWorld().inverse().apply(pos.xy());
    localPosition = {l.x, l.y, pos.z};
}

Orient Transform::rotation() const {
    GameObject* p = parent();
    return p ? p->transform.rotation() * localRotation : localRotation;
}

void Transform::setRotation(Orient r) {
    GameObject* p = parent();
    // The transpose undoes a pure rotation: under a parent at 90 degrees, asking for 120 stores
    // 30.
    localRotation = p ? p->transform.rotation().transposed() * r : r;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    // Multiplies axis by axis and ignores rotation, so a parent turned by 90 degrees does not swap
    // x and y.
    for (GameObject* p = parent(); p; p = p->transform.parent()) {
        s.x *= p->transform.localScale.x;
        s.y *= p->transform.localScale.y;
        s.z *= p->transform.localScale.z;
    }
    return s;
}

void Transform::translateWithParent(Vec2 d) {
    Vec2 w = rotation().apply(d);
    Vec3 p = position();
    setPosition({p.x + w.x, p.y + w.y, p.z});
}

void Transform::setParent(GameObject* np, bool keepWorld) {
    // The world pose must be read before parent_ changes, since both calls follow it. Scale is not
    // compensated: under a new parent of scale 2 the object doubles in size even with keepWorld.
    Vec3 wp = position();
    Orient wr = rotation();
    if (GameObject* old = parent()) std::erase(old->children_, owner->id_);
    owner->parent_ = np ? np->id_ : ObjId{};
    if (np) np->children_.push_back(owner->id_);
    if (keepWorld) { setPosition(wp); setRotation(wr); }
    current().refreshActive(*owner);
}

void Component::setEnabled(bool e) {
    // Only a change from off to on is reported to the world; switching off just clears the flag,
    // which the update pass reads before each Update.
    if (e && !enabled) {
        enabled = true;
        if (!owner_->isTemplate()) current().componentEnabled(*this);
    } else {
        enabled = e;
    }
}

void Component::invoke(std::string name, double delay, std::function<void()> fn) {
    current().schedule(*this, std::move(name), delay, 0, false, std::move(fn));
}
void Component::invokeRepeating(std::string name, double first, double period, std::function<void()> fn) {
    current().schedule(*this, std::move(name), first, period, true, std::move(fn));
}
void Component::cancelInvoke() { current().cancelSchedules(*this); }
void Component::cancelInvoke(std::string_view name) {
    // An empty name cancels nothing; clearing everything takes the overload without a name.
    if (!name.empty()) current().cancelSchedules(*this, name);
}
bool Component::isInvoking(std::string_view name) const { return current().hasSchedule(*this, name); }

RoutineHandle Component::startRoutine(std::string name, Routine r) {
    return current().startRoutine(*this, std::move(name), std::move(r));
}
void Component::stopRoutine(RoutineHandle h) { current().stopRoutine(h); }
void Component::stopRoutine(std::string_view name) {
    if (!name.empty()) current().stopRoutines(*this, name);
}
void Component::stopAllRoutines() { current().stopRoutines(*this); }
bool Component::isRunning(RoutineHandle h) const { return current().routineRunning(h); }

void GameObject::setName(std::string n) {
    std::string old = std::move(name_);
    name_ = std::move(n);
    if (!template_ && id_) current().nameChanged(*this, old);
}


void GameObject::setActive(bool a) {
    // Setting the same value again must not repeat the activation notice below.
    if (a == active_) return;
    active_ = a;
    current().refreshActive(*this);
    if (a && !template_) current().objectActivated(*this);
}

GameObject* GameObject::child(std::string_view n) const {
    for (ObjId c : children_)
        if (GameObject* o = resolveObject(c); o && o->name() == n) return o;
    return nullptr;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // Handles find a component by this index, so components have to keep their places in the
    // vector.
    c->index_ = int(components_.size());
    c->started_ = false;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (!template_) {
        WorldState& w = current();
        // The update pass requires an added tick below the current one, so a component added
        // during tick 10 gets its first Update in tick 11 at the earliest.
        ref.addedTick_ = w.w.tickCount();
        ref.execOrder_ = ref.executionOrder();
        if (ref.enabled) w.componentEnabled(ref);
        w.registerComponent(ref);
    }
    if (ref.wantsContacts()) {
        if (!template_) current().startListening(*this);
        else listens_ = true;
    }
    return ref;
}

}  // namespace eng

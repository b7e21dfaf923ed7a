// Contacts: each tick, colliders that listen are tested against every other
// live collider; enters, exits and collision enters are delivered after the pass.
#include "engine/physics.h"
#include "engine/world_state.h"

namespace eng {

using detail::WorldState;

namespace {
bool colliderLive(const Collider* c) {
    return c->enabled && c->gameObject().activeInHierarchy() && !c->gameObject().isDestroying();
}
}  // namespace

void WorldState::runPhysics() {
    const uint64_t tick = w.tickCount();
    struct Event { ObjId a; ObjId b; int kind; };  // 0 trigger enter, 1 trigger exit, 2 collision enter
    std::vector<Event> events;
    std::vector<Collider*> listeners;
    for (Collider* c : colliders)
        if (c->owner_->listens_ && colliderLive(c)) listeners.push_back(c);
    Shape sl, sc;
    for (Collider* l : listeners) {
        l->worldShape(l->owner_->transform.localToWorld(), sl);
        const size_t nc = colliders.size();
        for (size_t ci = 0; ci < nc; ++ci) {
            if (ci + 12 < nc) __builtin_prefetch(colliders[ci + 12]);
            if (ci + 6 < nc) __builtin_prefetch(colliders[ci + 6]->owner_);
            Collider* c = colliders[ci];
            if (c->owner_ == l->owner_ || !colliderLive(c)) continue;
            // The other side may listen too: test each pair once.
            if (c->owner_->listens_ && c->owner_->serial_ < l->owner_->serial_) continue;
            c->worldShape(c->owner_->transform.localToWorld(), sc);
            if (!overlap(sl, sc)) continue;
            ObjId a = l->owner_->id_, b = c->owner_->id_;
            detail::ContactKey key{a, b, l->index_, c->index_};
            auto it = contacts.find(key);
            if (it == contacts.end()) {
                bool trig = l->isTrigger || c->isTrigger;
                contacts[key] = {a, b, l->index_, c->index_, trig, tick};
                events.push_back({a, b, trig ? 0 : 2});
            } else {
                it->second.seenTick = tick;
            }
        }
    }
    for (auto it = contacts.begin(); it != contacts.end();) {
        if (it->second.seenTick == tick) { ++it; continue; }
        GameObject* a = resolveObject(it->second.a);
        GameObject* b = resolveObject(it->second.b);
        // Disabled or destroyed colliders end their contacts silently; a real
        // separation of two live colliders reports an exit.
        bool liveA = a && colliderLive(static_cast<Collider*>(a->components_[size_t(it->second.ca)].get()));
        bool liveB = b && colliderLive(static_cast<Collider*>(b->components_[size_t(it->second.cb)].get()));
        if (liveA && liveB && it->second.trigger) events.push_back({it->second.a, it->second.b, 1});
        it = contacts.erase(it);
    }
    for (const Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            ObjId self = side == 0 ? e.a : e.b, other = side == 0 ? e.b : e.a;
            GameObject* o = resolveObject(self);
            if (!o) continue;
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                if (e.kind == 0) c->OnTriggerEnter(ObjRef(other, -1));
                else if (e.kind == 1) c->OnTriggerExit(ObjRef(other, -1));
                else c->OnCollisionEnter(ObjRef(other, -1));
                if (!resolveObject(self)) break;
            }
        }
    }
}

}  // namespace eng

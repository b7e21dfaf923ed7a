// Contacts: each tick, colliders that listen are tested against every other
// live collider; enters, exits and collision enters are delivered after the pass.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/physics.h"
#include "engine/world_state.h"

namespace eng {

using detail::WorldState;

namespace {
bool colliderLive(const Collider* c) {
    return c->enabled && c->gameObject().activeInHierarchy() && !c->gameObject().isDestroying();
}
}  // namespace

void WorldState::startListening(GameObject& o) {
    if (o.listens_) return;
    o.listens_ = true;
    for (auto& c : o.components_)
        if (c->physIndex_ >= 0) listening.push_back(static_cast<Collider*>(c.get()));
}

void WorldState::runPhysics() {
    const uint64_t tick = w.tickCount();
    std::vector<ContactEvent>& events = contactEvents;
    events.clear();
    listeners.clear();
    for (Collider* c : listening)
        if (colliderLive(c)) listeners.push_back(c);
    // In the order of the collider list, as a scan of it would find them.
    std::sort(listeners.begin(), listeners.end(), [](Collider* a, Collider* b) { return a->physIndex_ < b->physIndex_; });
    Shape sl, sc;
    for (Collider* l : listeners) {
        const GameObject* lo = l->owner_;
        l->worldShape(lo->transform.localToWorld(), sl);
        const size_t nc = colliders.size();
        const PhysEntry* cols = colliders.data();
        const uint64_t lserial = lo->serial_;
        if (nearBuf.size() < nc) nearBuf.resize(nc);
        uint32_t* near = nearBuf.data();
        size_t nearCount = 0;
        // First a tight pass without calls: unparented boxes far from the listener
        // drop out here; everything else goes on to the full test, in list order.
        const float lminX = sl.minX, lminY = sl.minY, lmaxX = sl.maxX, lmaxY = sl.maxY;
        auto cheapPass = [&](auto prefetch) {
            for (size_t ci = 0; ci < nc; ++ci) {
                // Colliders and their objects lie all over memory: ask for them well ahead.
                if constexpr (decltype(prefetch)::value) {
                    if (ci + 16 < nc) {
                        __builtin_prefetch(cols[ci + 16].c);
                        __builtin_prefetch(cols[ci + 16].o);
                    }
                }
                const Collider* c = cols[ci].c;
                const GameObject* o = cols[ci].o;
                if (o == lo || !c->enabled || !o->activeH_ || o->destroyPending_) continue;
                // The other side may listen too: test each pair once.
                if (o->listens_ && o->serial_ < lserial) continue;
                if (c->isBox() && !o->parent_) {
                    const Transform& t = o->transform;
                    const float ma = t.localRotation.m00 * t.localScale.x, mb = t.localRotation.m01 * t.localScale.y;
                    const float mc = t.localRotation.m10 * t.localScale.x, md = t.localRotation.m11 * t.localScale.y;
                    // The transform stretches no length by more than the root of this.
                    const float stretchSq = ma * ma + mb * mb + mc * mc + md * md;
                    const Vec2 origin{t.localPosition.x, t.localPosition.y};
                    if (!mayTouch(origin, c->reachSq() * stretchSq, lminX, lminY, lmaxX, lmaxY)) continue;
                }
                near[nearCount++] = uint32_t(ci);
            }
        };
        // A list that fits the first-level cache gains nothing from prefetching.
        if (nc > 256) cheapPass(std::true_type{});
        else cheapPass(std::false_type{});
        for (size_t ni = 0; ni < nearCount; ++ni) {
            Collider* c = cols[near[ni]].c;
            const GameObject* o = cols[near[ni]].o;
            const Affine m = o->transform.localToWorld();
            // Far apart: no need for the exact shapes.
            const float stretchSq = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
            if (!mayTouch({m.tx, m.ty}, c->reachSq() * stretchSq, sl)) continue;
            c->worldShape(m, sc);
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
    for (size_t ei = 0; ei < events.size(); ++ei) {
        const ContactEvent e = events[ei];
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

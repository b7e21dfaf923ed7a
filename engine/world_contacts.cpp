// Contacts: each tick, colliders that listen are tested against every other
// live collider; enters, exits and collision enters are delivered after the pass.
#include <algorithm>
#include <cstddef>
#if defined(__SSE2__)
#include <xmmintrin.h>
#include <emmintrin.h>
#endif
#include <cmath>
#include <type_traits>

#include "engine/physics.h"
#include "engine/world_state.h"

namespace eng {

using detail::WorldState;

namespace {
#if defined(__SSE2__)
// Transforms are read four floats at a time.
static_assert(offsetof(Transform, localPosition) == 0 && offsetof(Transform, localRotation) == 12 &&
              offsetof(Transform, localScale) == 28);

// What lanes that are not boxes read instead (their bits are dropped): a
// transform's first nine floats, a box's offset and size, all zero.
alignas(16) constexpr float kNoLane[12] = {};

// The reach test below for four boxes at once (the colliders from `e` whose bits
// are set in `lanes`, unparented boxes all), the same operations in the same order, so each
// lane decides exactly as one box alone does. Bit k is set when box k may touch.
// Inlined, with every lane in registers: the contact pass runs it for every four colliders.
inline __attribute__((always_inline)) unsigned nearBoxes(const WorldState::PhysEntry* e, unsigned lanes, float minX,
                                                         float minY, float maxX, float maxY) {
    // px py pz m00 | m01 m10 m11 sx | sy, and ox oy w h of the box.
    auto transformOf = [&](int k) -> const float* {
        return lanes >> k & 1u ? &e[k].o->transform.localPosition.x : kNoLane;
    };
    const float *t0 = transformOf(0), *t1 = transformOf(1), *t2 = transformOf(2), *t3 = transformOf(3);
    __m128 a[4] = {_mm_loadu_ps(t0), _mm_loadu_ps(t1), _mm_loadu_ps(t2), _mm_loadu_ps(t3)};
    __m128 b[4] = {_mm_loadu_ps(t0 + 4), _mm_loadu_ps(t1 + 4), _mm_loadu_ps(t2 + 4), _mm_loadu_ps(t3 + 4)};
    const __m128 syv = _mm_setr_ps(t0[8], t1[8], t2[8], t3[8]);
    const __m128 local = _mm_setr_ps(e[0].boxReachSq, e[1].boxReachSq, e[2].boxReachSq, e[3].boxReachSq);
    _MM_TRANSPOSE4_PS(a[0], a[1], a[2], a[3]);
    _MM_TRANSPOSE4_PS(b[0], b[1], b[2], b[3]);
    const __m128 px = a[0], py = a[1], m00 = a[3], m01 = b[0], m10 = b[1], m11 = b[2], sx = b[3];
    const __m128 ma = _mm_mul_ps(m00, sx), mb = _mm_mul_ps(m01, syv), mc = _mm_mul_ps(m10, sx), md = _mm_mul_ps(m11, syv);
    const __m128 stretchSq = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(ma, ma), _mm_mul_ps(mb, mb)), _mm_mul_ps(mc, mc)), _mm_mul_ps(md, md));
    const __m128 reachSq = _mm_mul_ps(local, stretchSq);
    // As std::max(lo - p, p - hi), then 0 for anything not above 0 (NaN included).
    auto gap = [](__m128 lo, __m128 hi, __m128 p) {
        const __m128 u = _mm_sub_ps(lo, p), v = _mm_sub_ps(p, hi);
        const __m128 m = _mm_or_ps(_mm_andnot_ps(_mm_cmplt_ps(u, v), u), _mm_and_ps(_mm_cmplt_ps(u, v), v));
        return _mm_and_ps(_mm_cmpgt_ps(m, _mm_setzero_ps()), m);
    };
    const __m128 dx = gap(_mm_set1_ps(minX), _mm_set1_ps(maxX), px);
    const __m128 dy = gap(_mm_set1_ps(minY), _mm_set1_ps(maxY), py);
    const __m128 slack = _mm_add_ps(_mm_set1_ps(1),
                                    _mm_mul_ps(_mm_set1_ps(1e-9f), _mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py))));
    const __m128 bound = _mm_add_ps(_mm_mul_ps(reachSq, _mm_set1_ps(1.002f)), slack);
    return lanes & unsigned(_mm_movemask_ps(_mm_cmple_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), bound)));
}
#endif

bool colliderLive(const Collider* c) {
    return c->enabled && c->gameObject().activeInHierarchy() && !c->gameObject().isDestroying();
}
}  // namespace

WorldState::PhysEntry WorldState::physEntryOf(Collider& c) {
    return {&c, c.owner_, c.isBox() ? c.reachSq() : 0.f, c.isBox()};
}

void WorldState::reshaped(Collider& c) {
    // Not (or no longer) in this world's list: its entry is made when it joins.
    const size_t i = size_t(c.physIndex_);
    if (c.physIndex_ < 0 || i >= colliders.size() || colliders[i].c != &c) return;
    colliders[i] = physEntryOf(c);
}

void Collider::reshaped() {
    if (World* w = currentWorld()) WorldState::of(*w).reshaped(*this);
}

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
        // 0: takes no part against this listener; 1: an unparented box; 2: any other collider.
        auto kindOf = [&](size_t ci) {
            const GameObject* o = cols[ci].o;
            if (o == lo || !o->activeH_ || o->destroyPending_) return 0;
            // The other side may listen too: test each pair once.
            if (o->listens_ && o->serial_ < lserial) return 0;
            return cols[ci].box && !o->parent_ ? 1 : 2;
        };
        // Far apart: no need for the exact shapes.
        auto mayReach = [&](float localReachSq, const Affine& m) {
            // The transform stretches no length by more than the root of this.
            const float stretchSq = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
            return mayTouch({m.tx, m.ty}, localReachSq * stretchSq, lminX, lminY, lmaxX, lmaxY);
        };
        // Colliders and their objects lie all over memory: ask for them well ahead.
        auto prefetch = [&](size_t ci) {
            __builtin_prefetch(cols[ci].o);
        };
        auto cheapPass = [&](auto prefetching) {
            size_t ci = 0;
#if defined(__SSE2__)
            // A list too long for the second-level cache: into that one further ahead too.
            const bool far = nc > detail::kFarFrom;
            auto prefetchFar = [&](size_t k) {
                __builtin_prefetch(cols[k].o, 0, 1);
            };
            // Four colliders at a time: the flags lane by lane, the reach test in one go.
            for (; ci + 4 <= nc; ci += 4) {
                if constexpr (decltype(prefetching)::value) {
                    if (far && ci + 68 <= nc)
                        for (size_t k = 64; k < 68; ++k) prefetchFar(ci + k);
                    if (ci + 20 <= nc)
                        for (size_t k = 16; k < 20; ++k) prefetch(ci + k);
                }
                unsigned boxes = 0, others = 0;
                for (unsigned k = 0; k < 4; ++k) {
                    const int kind = kindOf(ci + k);
                    if (kind == 1) boxes |= 1u << k;
                    else if (kind == 2) others |= 1u << k;
                }
                if (boxes) boxes = nearBoxes(cols + ci, boxes, lminX, lminY, lmaxX, lmaxY);
                const unsigned keep = boxes | others;
                for (unsigned k = 0; k < 4; ++k)
                    if (keep >> k & 1u) near[nearCount++] = uint32_t(ci + k);
            }
#endif
            for (; ci < nc; ++ci) {
                if constexpr (decltype(prefetching)::value) {
                    if (ci + 16 < nc) prefetch(ci + 16);
                }
                const int kind = kindOf(ci);
                if (kind == 0) continue;
                if (kind == 1 && !mayReach(cols[ci].boxReachSq, cols[ci].o->transform.localToWorld())) continue;
                near[nearCount++] = uint32_t(ci);
            }
        };
        // A list that fits the first-level cache gains nothing from prefetching.
        if (nc > 256) cheapPass(std::true_type{});
        else cheapPass(std::false_type{});
        for (size_t ni = 0; ni < nearCount; ++ni) {
            Collider* c = cols[near[ni]].c;
            if (!c->enabled) continue;
            const Affine m = cols[near[ni]].o->transform.localToWorld();
            if (!mayReach(c->reachSq(), m)) continue;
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

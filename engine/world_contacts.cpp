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

// Four colliders from `e` at once. Bit k of `plain` is set when collider k is a
// box on a live, unparented object that does not listen, the common case whose
// flags are all read in one go; the other lanes need the full checks. Bit k of
// the result is set when plain box k may touch the bounds: the reach test of
// mayTouch, the same operations in the same order, so each lane decides exactly
// as one box alone does. Inlined, with every lane in registers: the contact
// pass runs it for every four colliders.
inline __attribute__((always_inline)) unsigned nearBoxes(const WorldState::PhysEntry* e, float minX, float minY,
                                                         float maxX, float maxY, unsigned& plain) {
    const GameObject *o0 = e[0].o, *o1 = e[1].o, *o2 = e[2].o, *o3 = e[3].o;
    // The parent handle's generation and the flags behind it: 0, then active, not
    // ending, not listening (the fourth flag byte is not looked at).
    auto flagsOf = [](const GameObject* o) {
        return _mm_loadl_epi64(static_cast<const __m128i*>(WorldState::parentAndFlags(*o)));
    };
    const __m128i mask = _mm_setr_epi32(-1, 0x00ffffff, -1, 0x00ffffff), want = _mm_setr_epi32(0, 1, 0, 1);
    const __m128 f01 = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_unpacklo_epi64(flagsOf(o0), flagsOf(o1)), mask), want));
    const __m128 f23 = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_unpacklo_epi64(flagsOf(o2), flagsOf(o3)), mask), want));
    const __m128 local = _mm_setr_ps(e[0].boxReachSq, e[1].boxReachSq, e[2].boxReachSq, e[3].boxReachSq);
    const __m128 plainV = _mm_and_ps(_mm_and_ps(_mm_shuffle_ps(f01, f23, _MM_SHUFFLE(2, 0, 2, 0)),
                                                _mm_shuffle_ps(f01, f23, _MM_SHUFFLE(3, 1, 3, 1))),
                                     _mm_cmpge_ps(local, _mm_setzero_ps()));
    plain = unsigned(_mm_movemask_ps(plainV));
    // px py pz m00 | m01 m10 m11 sx | sy of each transform.
    const float *t0 = &o0->transform.localPosition.x, *t1 = &o1->transform.localPosition.x,
                *t2 = &o2->transform.localPosition.x, *t3 = &o3->transform.localPosition.x;
    __m128 a[4] = {_mm_loadu_ps(t0), _mm_loadu_ps(t1), _mm_loadu_ps(t2), _mm_loadu_ps(t3)};
    __m128 b[4] = {_mm_loadu_ps(t0 + 4), _mm_loadu_ps(t1 + 4), _mm_loadu_ps(t2 + 4), _mm_loadu_ps(t3 + 4)};
    const __m128 syv = _mm_setr_ps(t0[8], t1[8], t2[8], t3[8]);
    _MM_TRANSPOSE4_PS(a[0], a[1], a[2], a[3]);
    _MM_TRANSPOSE4_PS(b[0], b[1], b[2], b[3]);
    const __m128 px = a[0], py = a[1], m00 = a[3], m01 = b[0], m10 = b[1], m11 = b[2], sx = b[3];
    const __m128 ma = _mm_mul_ps(m00, sx), mb = _mm_mul_ps(m01, syv), mc = _mm_mul_ps(m10, sx), md = _mm_mul_ps(m11, syv);
    const __m128 stretchSq = _mm_add_ps(
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(ma, ma), _mm_mul_ps(mb, mb)), _mm_mul_ps(mc, mc)), _mm_mul_ps(md, md));
    const __m128 reachSq = _mm_mul_ps(local, stretchSq);
    // As std::max(lo - p, p - hi), then 0 for anything not above 0 (NaN included):
    // maxps gives its second operand when the first is not greater, as std::max does.
    auto gap = [](__m128 lo, __m128 hi, __m128 p) {
        return _mm_max_ps(_mm_max_ps(_mm_sub_ps(p, hi), _mm_sub_ps(lo, p)), _mm_setzero_ps());
    };
    const __m128 dx = gap(_mm_set1_ps(minX), _mm_set1_ps(maxX), px);
    const __m128 dy = gap(_mm_set1_ps(minY), _mm_set1_ps(maxY), py);
    const __m128 slack = _mm_add_ps(_mm_set1_ps(1),
                                    _mm_mul_ps(_mm_set1_ps(1e-9f), _mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py))));
    const __m128 bound = _mm_add_ps(_mm_mul_ps(reachSq, _mm_set1_ps(1.002f)), slack);
    const __m128 near = _mm_cmple_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), bound);
    return unsigned(_mm_movemask_ps(_mm_and_ps(near, plainV)));
}
#endif

bool colliderLive(const Collider* c) {
    return c->enabled && c->gameObject().activeInHierarchy() && !c->gameObject().isDestroying();
}
}  // namespace

WorldState::PhysEntry WorldState::physEntryOf(Collider& c) {
    return {&c, c.owner_, c.isBox() ? c.reachSq() : -1.f};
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
#if defined(__SSE2__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    // nearBoxes reads the parent's generation and the flags behind it as one word.
    static_assert(sizeof(ObjId) == 8 && offsetof(ObjId, gen) == 4 &&
                  offsetof(GameObject, activeH_) == offsetof(GameObject, parent_) + 8 &&
                  offsetof(GameObject, destroyPending_) == offsetof(GameObject, parent_) + 9 &&
                  offsetof(GameObject, listens_) == offsetof(GameObject, parent_) + 10);
#pragma GCC diagnostic pop
#endif
    const uint64_t tick = w.tickCount();
    std::vector<ContactEvent>& events = contactEvents;
    events.clear();
    listeners.clear();
    for (Collider* c : listening)
        if (colliderLive(c)) listeners.push_back(c);
    // In the order of the collider list, as a scan of it would find them.
    std::sort(listeners.begin(), listeners.end(), [](Collider* a, Collider* b) { return a->physIndex_ < b->physIndex_; });
    Shape sl, sc;
    ShapeAxes slAxes;
    for (Collider* l : listeners) {
        const GameObject* lo = l->owner_;
        l->worldShape(lo->transform.localToWorld(), sl);
        slAxes.prepare(sl);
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
            return cols[ci].boxReachSq >= 0 && !o->parent_ ? 1 : 2;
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
            // Four colliders at a time: plain boxes in one go, the others lane by lane.
            for (; ci + 4 <= nc; ci += 4) {
                if constexpr (decltype(prefetching)::value) {
                    if (far && ci + 68 <= nc)
                        for (size_t k = 64; k < 68; ++k) prefetchFar(ci + k);
                    if (ci + 20 <= nc)
                        for (size_t k = 16; k < 20; ++k) prefetch(ci + k);
                }
                unsigned plain;
                unsigned keep = nearBoxes(cols + ci, lminX, lminY, lmaxX, lmaxY, plain);
                if (plain != 0xfu) {
                    for (unsigned k = 0; k < 4; ++k)
                        if (!(plain >> k & 1u) && kindOf(ci + k) != 0) keep |= 1u << k;
                }
                for (; keep; keep &= keep - 1) near[nearCount++] = uint32_t(ci + unsigned(__builtin_ctz(keep)));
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
        // The sweep read no collider, and its objects may have left the cache
        // since: ask for both, a few near ones ahead.
        constexpr size_t kNearAhead = 6;
        for (size_t ni = 0; ni < nearCount; ++ni) {
            if (ni + kNearAhead < nearCount) {
                const PhysEntry& ahead = cols[near[ni + kNearAhead]];
                __builtin_prefetch(ahead.c);
                __builtin_prefetch(ahead.o);
                __builtin_prefetch(&ahead.o->id_);
            }
            Collider* c = cols[near[ni]].c;
            if (!c->enabled) continue;
            const Affine m = cols[near[ni]].o->transform.localToWorld();
            if (!mayReach(c->reachSq(), m)) continue;
            c->worldShape(m, sc);
            if (!overlap(sl, slAxes, sc)) continue;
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

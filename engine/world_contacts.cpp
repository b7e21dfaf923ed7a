// Contacts: each tick, colliders that listen are tested against every other
// live collider; enters, exits and collision enters are delivered after the pass.
#include <algorithm>
#include <cstddef>
#if defined(__SSE2__)
#include <xmmintrin.h>
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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

#if defined(__x86_64__) && defined(__GNUC__)
#define HB_WIDE_SWEEP 1
// Where the processor has 256-bit vectors, the sweep takes eight colliders at
// a time: each lane goes through the operations nearBoxes applies to it, in
// the same order, so every collider is kept or dropped exactly as there.
const bool kHasWideSweep = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
bool wideSweepOn = kHasWideSweep;

// nearBoxes for the eight colliders from `e`; bit k of both masks is collider k.
__attribute__((target("avx2"), always_inline)) inline unsigned nearBoxes8(const WorldState::PhysEntry* e, float minX,
                                                                          float minY, float maxX, float maxY,
                                                                          unsigned& plain) {
    const GameObject* o[8];
    for (int k = 0; k < 8; ++k) o[k] = e[k].o;
    // Two objects' parent generation and flags in each half: 0 1, 2 3, 4 5, 6 7.
    __m128i pairs[4];
    for (int j = 0; j < 4; ++j)
        pairs[j] = _mm_unpacklo_epi64(_mm_loadl_epi64(static_cast<const __m128i*>(WorldState::parentAndFlags(*o[2 * j]))),
                                      _mm_loadl_epi64(static_cast<const __m128i*>(WorldState::parentAndFlags(*o[2 * j + 1]))));
    const __m256i mask = _mm256_setr_epi32(-1, 0x00ffffff, -1, 0x00ffffff, -1, 0x00ffffff, -1, 0x00ffffff);
    const __m256i want = _mm256_setr_epi32(0, 1, 0, 1, 0, 1, 0, 1);
    // Objects 0 1 | 4 5 and 2 3 | 6 7, so that the shuffles below put them in order.
    const __m256 fA = _mm256_castsi256_ps(_mm256_cmpeq_epi32(
        _mm256_and_si256(_mm256_inserti128_si256(_mm256_castsi128_si256(pairs[0]), pairs[2], 1), mask), want));
    const __m256 fB = _mm256_castsi256_ps(_mm256_cmpeq_epi32(
        _mm256_and_si256(_mm256_inserti128_si256(_mm256_castsi128_si256(pairs[1]), pairs[3], 1), mask), want));
    const __m256 local = _mm256_setr_ps(e[0].boxReachSq, e[1].boxReachSq, e[2].boxReachSq, e[3].boxReachSq,
                                        e[4].boxReachSq, e[5].boxReachSq, e[6].boxReachSq, e[7].boxReachSq);
    const __m256 plainV = _mm256_and_ps(_mm256_and_ps(_mm256_shuffle_ps(fA, fB, _MM_SHUFFLE(2, 0, 2, 0)),
                                                      _mm256_shuffle_ps(fA, fB, _MM_SHUFFLE(3, 1, 3, 1))),
                                        _mm256_cmp_ps(local, _mm256_setzero_ps(), _CMP_GE_OQ));
    plain = unsigned(_mm256_movemask_ps(plainV));
    // Transform k in the low half of row k and transform k + 4 in its high half,
    // then each half turned as nearBoxes turns its four.
    const float* t[8];
    for (int k = 0; k < 8; ++k) t[k] = &o[k]->transform.localPosition.x;
    __m256 a[4], b[4];
    for (int k = 0; k < 4; ++k) {
        a[k] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(t[k])), _mm_loadu_ps(t[k + 4]), 1);
        b[k] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(t[k] + 4)), _mm_loadu_ps(t[k + 4] + 4), 1);
    }
    const __m256 syv = _mm256_setr_ps(t[0][8], t[1][8], t[2][8], t[3][8], t[4][8], t[5][8], t[6][8], t[7][8]);
    const __m256 a01 = _mm256_unpacklo_ps(a[0], a[1]), a23 = _mm256_unpacklo_ps(a[2], a[3]);
    const __m256 a01h = _mm256_unpackhi_ps(a[0], a[1]), a23h = _mm256_unpackhi_ps(a[2], a[3]);
    const __m256 b01 = _mm256_unpacklo_ps(b[0], b[1]), b23 = _mm256_unpacklo_ps(b[2], b[3]);
    const __m256 b01h = _mm256_unpackhi_ps(b[0], b[1]), b23h = _mm256_unpackhi_ps(b[2], b[3]);
    const __m256 px = _mm256_shuffle_ps(a01, a23, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 py = _mm256_shuffle_ps(a01, a23, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 m00 = _mm256_shuffle_ps(a01h, a23h, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 m01 = _mm256_shuffle_ps(b01, b23, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 m10 = _mm256_shuffle_ps(b01, b23, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 m11 = _mm256_shuffle_ps(b01h, b23h, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 sx = _mm256_shuffle_ps(b01h, b23h, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 ma = _mm256_mul_ps(m00, sx), mb = _mm256_mul_ps(m01, syv), mc = _mm256_mul_ps(m10, sx),
                 md = _mm256_mul_ps(m11, syv);
    const __m256 stretchSq = _mm256_add_ps(
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ma, ma), _mm256_mul_ps(mb, mb)), _mm256_mul_ps(mc, mc)),
        _mm256_mul_ps(md, md));
    const __m256 reachSq = _mm256_mul_ps(local, stretchSq);
    const __m256 zero = _mm256_setzero_ps();
    const __m256 dx = _mm256_max_ps(
        _mm256_max_ps(_mm256_sub_ps(px, _mm256_set1_ps(maxX)), _mm256_sub_ps(_mm256_set1_ps(minX), px)), zero);
    const __m256 dy = _mm256_max_ps(
        _mm256_max_ps(_mm256_sub_ps(py, _mm256_set1_ps(maxY)), _mm256_sub_ps(_mm256_set1_ps(minY), py)), zero);
    const __m256 slack = _mm256_add_ps(
        _mm256_set1_ps(1), _mm256_mul_ps(_mm256_set1_ps(1e-9f), _mm256_add_ps(_mm256_mul_ps(px, px), _mm256_mul_ps(py, py))));
    const __m256 bound = _mm256_add_ps(_mm256_mul_ps(reachSq, _mm256_set1_ps(1.002f)), slack);
    const __m256 near =
        _mm256_cmp_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), bound, _CMP_LE_OQ);
    return unsigned(_mm256_movemask_ps(_mm256_and_ps(near, plainV)));
}
#endif

// What the cheap sweep against one listener reads and where it puts the
// colliders that go on to the full test.
struct Sweep {
    const WorldState::PhysEntry* cols;
    size_t nc;
    float minX, minY, maxX, maxY;
    uint32_t* near;
};

// Colliders and their objects lie all over memory: ask for the objects of the
// `width` colliders 16 on from `ci`, and, for a list too long for the
// second-level cache, for those 64 on into that cache too.
template <size_t width>
__attribute__((always_inline)) inline void prefetchAhead(const Sweep& s, size_t ci, bool far) {
    if (far && ci + 64 + width <= s.nc)
        for (size_t k = 64; k < 64 + width; ++k) __builtin_prefetch(s.cols[ci + k].o, 0, 1);
    if (ci + 16 + width <= s.nc)
        for (size_t k = 16; k < 16 + width; ++k) __builtin_prefetch(s.cols[ci + k].o);
}

// Puts down a block's colliders from `ci` that go on: the plain boxes kept by
// the reach test, and the others that take part, each told by kindOf.
template <unsigned width, class KindOf>
__attribute__((always_inline)) inline size_t keepBlock(const Sweep& s, size_t ci, size_t count, unsigned keep,
                                                      unsigned plain, KindOf& kindOf) {
    if (plain != (1u << width) - 1) {
        for (unsigned k = 0; k < width; ++k)
            if (!(plain >> k & 1u) && kindOf(ci + k) != 0) keep |= 1u << k;
    }
    for (; keep; keep &= keep - 1) s.near[count++] = uint32_t(ci + unsigned(__builtin_ctz(keep)));
    return count;
}

// The sweep from collider `ci` on, `count` already put down: four at a time,
// then one by one. Returns how many go on.
template <bool prefetching, class KindOf, class MayReach>
__attribute__((always_inline)) inline size_t sweepFrom(const Sweep& s, size_t ci, size_t count, KindOf& kindOf,
                                                      MayReach& mayReach) {
#if defined(__SSE2__)
    const bool far = s.nc > detail::kFarFrom;
    for (; ci + 4 <= s.nc; ci += 4) {
        if constexpr (prefetching) prefetchAhead<4>(s, ci, far);
        unsigned plain;
        const unsigned keep = nearBoxes(s.cols + ci, s.minX, s.minY, s.maxX, s.maxY, plain);
        count = keepBlock<4>(s, ci, count, keep, plain, kindOf);
    }
#endif
    for (; ci < s.nc; ++ci) {
        if constexpr (prefetching) {
            if (ci + 16 < s.nc) __builtin_prefetch(s.cols[ci + 16].o);
        }
        const int kind = kindOf(ci);
        if (kind == 0) continue;
        if (kind == 1 && !mayReach(s.cols[ci].boxReachSq, s.cols[ci].o->transform.localToWorld())) continue;
        s.near[count++] = uint32_t(ci);
    }
    return count;
}

template <bool prefetching, class KindOf, class MayReach>
size_t sweepNarrow(const Sweep& s, KindOf& kindOf, MayReach& mayReach) {
    return sweepFrom<prefetching>(s, 0, 0, kindOf, mayReach);
}

#if defined(HB_WIDE_SWEEP)
// Eight at a time while eight are left, then on as sweepNarrow goes.
template <bool prefetching, class KindOf, class MayReach>
__attribute__((target("avx2"))) size_t sweepWide(const Sweep& s, KindOf& kindOf, MayReach& mayReach) {
    const bool far = s.nc > detail::kFarFrom;
    size_t ci = 0, count = 0;
    for (; ci + 8 <= s.nc; ci += 8) {
        if constexpr (prefetching) prefetchAhead<8>(s, ci, far);
        unsigned plain;
        const unsigned keep = nearBoxes8(s.cols + ci, s.minX, s.minY, s.maxX, s.maxY, plain);
        count = keepBlock<8>(s, ci, count, keep, plain, kindOf);
    }
    return sweepFrom<prefetching>(s, ci, count, kindOf, mayReach);
}
#endif

// The colliders of `s` that go on to the full test, in list order, into s.near.
template <class KindOf, class MayReach>
size_t sweep(const Sweep& s, KindOf& kindOf, MayReach& mayReach) {
    // A list that fits the first-level cache gains nothing from prefetching.
    const bool prefetching = s.nc > 256;
#if defined(HB_WIDE_SWEEP)
    if (wideSweepOn)
        return prefetching ? sweepWide<true>(s, kindOf, mayReach) : sweepWide<false>(s, kindOf, mayReach);
#endif
    return prefetching ? sweepNarrow<true>(s, kindOf, mayReach) : sweepNarrow<false>(s, kindOf, mayReach);
}

bool colliderLive(const Collider* c) {
    return c->enabled && c->gameObject().activeInHierarchy() && !c->gameObject().isDestroying();
}
}  // namespace

void World::allowWideVectors(bool on) {
#if defined(HB_WIDE_SWEEP)
    wideSweepOn = on && kHasWideSweep;
#endif
    (void)on;
}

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
        const size_t nearCount = sweep(Sweep{cols, nc, lminX, lminY, lmaxX, lmaxY, near}, kindOf, mayReach);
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

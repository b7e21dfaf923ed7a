#include "engine/pool.h"

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>  // madvise, where there is one
#endif

#include <new>

namespace eng::pool {

#if defined(__SANITIZE_ADDRESS__)

void* allocate(size_t bytes) { return ::operator new(bytes); }
void release(void* p, size_t) noexcept { ::operator delete(p); }

#else

namespace {

constexpr size_t kGrain = 16;
constexpr size_t kLargest = 1024;  // larger blocks use the heap
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kPrefetchLines = 4;  // of a reused block, ahead of its use

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Pools {
    SizeClass classes[kLargest / kGrain + 1];
    char* regionCursor = nullptr;
    char* regionEnd = nullptr;
    size_t colour = 0;  // where the next chunk's first block starts past the chunk's start
};

// Never torn down: a block may still be handed back while the program exits.
Pools& pools() {
    static Pools* p = new Pools;
    return *p;
}

// Chunks are cut from 2 MB regions the kernel is asked to back with huge
// pages: thousands of objects then sit under a handful of TLB entries.
constexpr size_t kRegion = 2 * 1024 * 1024;

char* newChunk(Pools& ps) {
    if (ps.regionCursor == nullptr || size_t(ps.regionEnd - ps.regionCursor) < kChunk) {
        char* r = static_cast<char*>(::operator new(kRegion, std::align_val_t(kRegion)));
#if defined(MADV_HUGEPAGE)
        ::madvise(r, kRegion, MADV_HUGEPAGE);
#endif
        ps.regionCursor = r;
        ps.regionEnd = r + kRegion;
    }
    char* c = ps.regionCursor;
    ps.regionCursor += kChunk;
    return c;
}

}  // namespace

void* allocate(size_t bytes) {
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) return ::operator new(bytes);
    const size_t k = (bytes + kGrain - 1) / kGrain;
    Pools& ps = pools();
    SizeClass& sc = ps.classes[k];
    if (FreeBlock* b = sc.free) {
        sc.free = b->next;
        // The next block of this size lies cold wherever it was freed: ask for
        // it now, so the next copy made finds it in the cache.
        if (FreeBlock* next = sc.free) {
            const size_t lines = k * kGrain >= 64 ? (k * kGrain + 63) / 64 : 1;
            const char* at = reinterpret_cast<const char*>(next);
            for (size_t l = 0; l < lines && l < kPrefetchLines; ++l) __builtin_prefetch(at + l * 64, 1);
        }
        return b;
    }
    // Blocks of 64 bytes and more start on a cache line.
    const size_t size = k * kGrain >= 64 ? (k * kGrain + 63) / 64 * 64 : k * kGrain;
    if (sc.cursor == nullptr || size_t(sc.end - sc.cursor) < size) {
        char* chunk = newChunk(ps);
        // Chunks start on 64 KB boundaries; the blocks of each start a different
        // number of cache lines in, so the n-th objects of two kinds do not sit
        // at the same offset in a 4 KB page (a store to one then stalls loads
        // of the other: 4K aliasing).
        ps.colour = (ps.colour + 3 * 64) % 4096;
        sc.cursor = chunk + ps.colour;
        sc.end = chunk + kChunk;
    }
    void* p = sc.cursor;
    sc.cursor += size;
    return p;
}

void release(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (bytes == 0) bytes = 1;
    if (bytes > kLargest) { ::operator delete(p); return; }
    SizeClass& sc = pools().classes[(bytes + kGrain - 1) / kGrain];
    auto* b = static_cast<FreeBlock*>(p);
    b->next = sc.free;
    sc.free = b;
}

#endif

}  // namespace eng::pool

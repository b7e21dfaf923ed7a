#pragma once
// Memory for objects and components: blocks of one size come from large
// chunks and go back to a free list, so thousands of projectiles made and
// ended every second neither call malloc each time nor scatter over the heap.
// Sanitizer builds use the ordinary heap, so a use after free is still caught.
#include <cstddef>

namespace eng::pool {

void* allocate(size_t bytes);
void release(void* p, size_t bytes) noexcept;

// For the engine's small per-object lists (an object's components), so that a
// copy of a template takes nothing from the heap once the pool is warm.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { pool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept { return true; }
};

}  // namespace eng::pool

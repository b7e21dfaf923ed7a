#pragma once
// Memory for objects and components: blocks of one size come from large
// chunks and go back to a free list, so thousands of projectiles made and
// ended every second neither call malloc each time nor scatter over the heap.
// Sanitizer builds use the ordinary heap, so a use after free is still caught.
#include <cstddef>

namespace eng::pool {

void* allocate(size_t bytes);
void release(void* p, size_t bytes) noexcept;

}  // namespace eng::pool

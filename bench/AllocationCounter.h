#pragma once
// Every heap allocation of the program that includes this (once, in its one source file)
// passes through here, so a benchmark can count what a step allocates.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/physics/BulletHeap.h"

namespace bench {
inline std::atomic<long> allocations{0};
// Bullet's blocks come from the engine's free lists; what those take from the heap counts too.
inline long Allocations() {
    return allocations.load(std::memory_order_relaxed) + static_cast<long>(detail::BulletHeapRequests());
}
}  // namespace bench

void* operator new(std::size_t size) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
// GCC sees the malloc inside our own operator new and flags the matching free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

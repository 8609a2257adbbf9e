#pragma once
#include <cstdint>

// Bullet's own blocks (tree nodes as a collider's box moves between its trees, pair arrays)
// come from free lists by size: what one step gives back the next takes again, so a steady
// frame asks the heap for nothing. Set up before main, ahead of any Bullet block.
namespace detail {
// Blocks Bullet asked for that the free lists had to take from the heap, since the start.
uint64_t BulletHeapRequests();
}  // namespace detail

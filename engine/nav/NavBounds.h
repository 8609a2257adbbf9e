#pragma once
#include <string>

#include "engine/nav/NavMesh.h"

namespace detail {

// The mesh is one tile of at most this many cells a side.
inline constexpr int kMaxNavCells = 4096;

// Why no mesh can be built over these bounds (world space, the agent's height above
// included) with these settings, or empty when one can: non-finite or oversized
// extents would overflow the grid sizes the navigation library works out.
std::string NavBoundsError(const float bmin[3], const float bmax[3], const NavMeshSettings& settings);

}  // namespace detail

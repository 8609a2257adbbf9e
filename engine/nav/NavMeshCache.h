#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuild.h"

class dtNavMesh;

namespace detail {

// Meshes baked before, by the geometry and settings they came from: the level loaded again
// (a death's reload) takes its mesh from here instead of baking it again.
class NavMeshCache {
public:
    using Mesh = std::shared_ptr<dtNavMesh>;
    // The mesh of this geometry and these settings, baked now unless it was before; nullptr
    // with `error` set when it can't be built (failures are not kept: each says so).
    Mesh Get(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error);

private:
    struct Entry {
        NavGeometry geometry;
        NavMeshSettings settings;
        Mesh mesh;
    };
    static constexpr size_t kKept = 4;  // a few levels; the least recently used goes first
    std::vector<Entry> entries_;        // most recently used first
};

}  // namespace detail

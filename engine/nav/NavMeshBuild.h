#pragma once
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

class dtNavMesh;

namespace detail {

// Triangle soup in world space; one area per triangle (walkable ground or obstacle).
struct NavGeometry {
    std::vector<float> verts;  // x, y, z
    std::vector<int> tris;
    std::vector<bool> obstacle;  // per triangle

    void AddTriangle(const float* a, const float* b, const float* c, bool isObstacle);
    friend bool operator==(const NavGeometry&, const NavGeometry&) = default;
};

// The marked colliders of the active objects.
NavGeometry CollectNavGeometry();
// A single-tile Detour mesh, or nullptr with `error` set.
dtNavMesh* BuildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error);

}  // namespace detail

#pragma once
#include <vector>

#include "engine/Math.h"

struct NavMeshHit {
    Vector3 position{};
    float distance = 0;
    bool hit = false;
};

// Build settings, from the scene settings' "navigation" object (all in world units, degrees).
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;

    friend bool operator==(const NavMeshSettings&, const NavMeshSettings&) = default;
};

// The navigation mesh of the running engine.
namespace NavMesh {
// Rebuilds the mesh from the marked colliders of the active objects; false (with a log line)
// when nothing walkable is found. A scene load does this by itself.
bool Bake(const NavMeshSettings& settings = {});
bool IsBuilt();
// The nearest point on the mesh within maxDistance of `source`.
bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance);
// The corners of the shortest path; the last one is the nearest reachable point to `to`.
bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
}  // namespace NavMesh

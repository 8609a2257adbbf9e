/*
 * Forwards navigation calls to the current NavigationSystem and reports false when there is none.
 * Failed queries leave an empty hit or an empty corner list, so results from an earlier call do
 * not linger.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavigationSystem.h"

namespace NavMesh {
bool Bake(const NavMeshSettings& settings) {
    auto* nav = detail::NavigationSystem::Current();
    return nav && nav->Bake(settings);
}

bool IsBuilt() {
    auto* nav = detail::NavigationSystem::Current();
    return nav && nav->IsBuilt();
}

bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance) {
    hit = {};
    auto* nav = detail::NavigationSystem::Current();
    Vector3 p;
    if (!nav || !(maxDistance > 0) || !nav->Nearest(source, Vector3::one() * maxDistance, p)) return false;
    float d = Vector3::Distance(source, p);
    // The search reaches maxDistance along each axis, so it can find points too far away: with 4,
    // an offset of (3, 3, 3) is about 5.2 away.
    if (d > maxDistance) return false;
    hit = {p, d, true};
    return true;
}

bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
    auto* nav = detail::NavigationSystem::Current();
    bool reached = false;
    if (nav && nav->Path(from, to, corners, reached)) return true;
    corners.clear();
    return false;
}
}  // namespace NavMesh

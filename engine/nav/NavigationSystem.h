#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"

class NavMeshAgent;
class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace detail {
struct NavGeometry;

// The engine's navigation: builds the mesh when a scene loads, answers path queries and
// moves the enabled agents in the tween phase.
class NavigationSystem : public EngineSystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;
    static NavigationSystem* Current() { return current_; }

    void SceneLoaded(const nlohmann::json& settings) override;
    void BeforeLateUpdate() override;

    bool Bake(const NavMeshSettings& settings);
    bool IsBuilt() const { return query_ != nullptr; }
    // The nearest mesh point within a box of these half sizes; false when none.
    bool Nearest(Vector3 p, Vector3 halfExtents, Vector3& out, unsigned int* poly = nullptr, bool* over = nullptr) const;
    // Path corners from `from` (on the mesh) towards `to`; `reached` is false when the path
    // ends short of `to` (unreachable or off the mesh).
    bool Path(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool& reached) const;
    const NavMeshSettings& Settings() const { return settings_; }
    // Counts the meshes taken (each load or bake), so a path knows the mesh it was planned on.
    unsigned Serial() const { return serial_; }

    void AddAgent(NavMeshAgent& a);
    void RemoveAgent(NavMeshAgent& a);

private:
    bool Build(const NavGeometry& geometry);
    void KeepApart();
    // Where a small move along the mesh from `from` towards `to` ends (walls stop it); `poly`
    // is where the last slide ended, kept by the caller, and is updated.
    bool Slide(Vector3 from, Vector3 to, unsigned int& poly, Vector3& out) const;
    // `a` and `b` lie inside polygon `ref` in the ground plane (false for a ref not on this mesh).
    bool Inside(unsigned int ref, Vector3 a, Vector3 b) const;

    static inline NavigationSystem* current_ = nullptr;
    NavMeshSettings settings_;
    unsigned serial_ = 0;
    NavMeshCache cache_;  // kept across loads
    std::shared_ptr<dtNavMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshAgent*> moving_;  // this frame's agents, as they stood when it began
    struct Spot {
        NavMeshAgent* agent;
        Vector3 at;
        float radius;
        bool pushed;
    };
    std::vector<Spot> spots_;  // keeping apart: the agents by x
    // The corners of the polygons pushes last ended on, by ref (n 0: not ground); emptied with the mesh.
    struct Corners {
        unsigned int ref = 0;
        int n = 0;
        float verts[6 * 3];
    };
    mutable std::array<Corners, 64> corners_{};
};

}  // namespace detail

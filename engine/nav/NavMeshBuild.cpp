/*
 * Turns the marked colliders of the scene into a Detour navigation mesh in two steps.
 * CollectNavGeometry flattens them into world-space triangles tagged as ground or obstacle;
 * BuildNavMesh voxelises those with Recast, shrinks the walkable area by the agent radius and
 * packs the polygons into one Detour tile. What passes between the two is plain data, so it can be
 * compared and a mesh reused. A failed build returns nullptr with the reason in error.
 */
#include "engine/nav/NavMeshBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/nav/NavBounds.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace detail {

void NavGeometry::AddTriangle(const float* a, const float* b, const float* c, bool isObstacle) {
    // Each triangle brings its own three vertices: with 9 floats stored, base is 3 and the indices
    // are 3, 4 and 5. The arrays grow together, so obstacle[i] belongs to the indices from tris[3
    // * i] on.
    int base = static_cast<int>(verts.size() / 3);
    for (const float* v : {a, b, c}) verts.insert(verts.end(), v, v + 3);
    tris.insert(tris.end(), {base, base + 1, base + 2});
    obstacle.push_back(isObstacle);
}

namespace {
// At a scene load the new objects are not active yet: what counts is that they will be.
bool WillBeActive(const GameObject& g) {
    if (g.IsDestroyed() || !g.IsAlive()) return false;
    for (const GameObject* p = &g; p; p = p->parentObject())
        if (!p->activeSelf()) return false;
    return true;
}

enum class Role { None, Walkable, Obstacle };

// Climbs from the object to its root and stops at the first enabled marker; a disabled one leaves
// the choice to a parent. If one object has both, the one earlier in its component list wins.
Role RoleOf(const GameObject& g) {
    for (const GameObject* p = &g; p; p = p->parentObject()) {
        for (const auto& c : p->components()) {
            if (!c->IsAlive()) continue;
            if (auto* s = dynamic_cast<NavMeshSurface*>(c.get()); s && s->enabled()) return Role::Walkable;
            if (auto* o = dynamic_cast<NavMeshObstacle*>(c.get()); o && o->enabled()) return Role::Obstacle;
        }
    }
    return Role::None;
}

// A box given by its centre and half axes in local space, added in world space.
void AddBox(NavGeometry& out, const Transform& t, Vector3 center, Vector3 half, Quaternion rotation, bool obstacle) {
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the sign on x, y and z: corner 5 is (+, -, +). The rows of
        // kFaces rely on this numbering.
        Vector3 s{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f};
        corners[i] = t.TransformPoint(center + rotation * Vector3::Scale(half, s));
    }
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        const float* q[4];
        for (int k = 0; k < 4; ++k) q[k] = &corners[f[k]].x;
        out.AddTriangle(q[0], q[1], q[2], obstacle);
        out.AddTriangle(q[0], q[2], q[3], obstacle);
    }
}

// Spheres and capsules go in as boxes around them, so they take up a little more room at the
// corners than the collider does. A collider of another type adds nothing.
void AddCollider(NavGeometry& out, const Collider& c, bool obstacle) {
    const Transform& t = c.transform();
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        AddBox(out, t, b->center, b->size * 0.5f, {}, obstacle);
    } else if (auto* s = dynamic_cast<const SphereCollider*>(&c)) {
        AddBox(out, t, s->center, Vector3::one() * s->radius, {}, obstacle);
    } else if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
        Vector3 half = Vector3::one() * k->radius;
        // A capsule is never shorter than its two caps: height 0.6 with radius 0.5 gives a half
        // length of 0.5, not 0.3.
        float along = std::max(k->height * 0.5f, k->radius);
        (k->direction == 0 ? half.x : k->direction == 2 ? half.z : half.y) = along;
        AddBox(out, t, k->center, half, {}, obstacle);
    } else if (auto* m = dynamic_cast<const MeshCollider*>(&c)) {
        for (const MeshCollider::Box& box : m->boxes)
            AddBox(out, t, box.center, box.size * 0.5f, Quaternion::Euler(box.rotation), obstacle);
        size_t n = m->vertices.size();
        for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
            int i0 = m->triangles[i], i1 = m->triangles[i + 1], i2 = m->triangles[i + 2];
            // A triangle naming a vertex outside the list is dropped and the rest are kept. Each
            // index is tested for its sign, since max would hide a negative one beside a larger
            // one.
            if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(std::max({i0, i1, i2})) >= n) continue;
            Vector3 p[3] = {t.TransformPoint(m->vertices[i0]), t.TransformPoint(m->vertices[i1]),
                            t.TransformPoint(m->vertices[i2])};
            out.AddTriangle(&p[0].x, &p[1].x, &p[2].x, obstacle);
        }
    }
}

template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freer<T, Free>>;
}  // namespace

NavGeometry CollectNavGeometry() {
    NavGeometry out;
    for (const auto& g : Engine::Get().Objects()) {
        if (!WillBeActive(*g)) continue;
        for (const auto& comp : g->components()) {
            auto* c = dynamic_cast<const Collider*>(comp.get());
            if (!c || !c->IsAlive() || !c->enabled() || c->isTrigger) continue;
            if (dynamic_cast<const CharacterController*>(c)) continue;  // characters aren't level geometry
            if (auto* rb = g->GetComponent<Rigidbody>(); rb && !rb->isKinematic) continue;
            Role role = RoleOf(*g);
            if (role != Role::None) AddCollider(out, *c, role == Role::Obstacle);
        }
    }
    return out;
}

dtNavMesh* BuildNavMesh(const NavGeometry& geo, const NavMeshSettings& s, std::string& error) {
    int nv = static_cast<int>(geo.verts.size() / 3), nt = static_cast<int>(geo.tris.size() / 3);
    // Must come before rcCalcBounds, which reads the first vertex without looking at the count.
    if (nt == 0) {
        error = "no walkable colliders";
        return nullptr;
    }
    rcContext ctx(false);
    float bmin[3], bmax[3];
    rcCalcBounds(geo.verts.data(), nv, bmin, bmax);
    bmax[1] += s.agentHeight;
    error = NavBoundsError(bmin, bmax, s);
    if (!error.empty()) return nullptr;
    int w = 0, h = 0;
    rcCalcGridSize(bmin, bmax, s.cellSize, &w, &h);
    // Sizes in cells, rounded to the strict side. With cells of 0.5, a height of 1.7 needs 4, a
    // climb of 0.7 allows 1 and a radius of 0.6 keeps 2.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));

    // Ground by slope (either winding: level data comes both ways); obstacles never.
    float cosSlope = std::cos(s.maxSlope * 3.14159265f / 180.0f);
    // Triangles left at this value are still rasterised, so steep walls and obstacles fill space
    // and block the ground they stand on.
    std::vector<unsigned char> areas(nt, RC_NULL_AREA);
    for (int i = 0; i < nt; ++i) {
        if (geo.obstacle[i]) continue;
        const float* a = &geo.verts[geo.tris[3 * i] * 3];
        const float* b = &geo.verts[geo.tris[3 * i + 1] * 3];
        const float* c = &geo.verts[geo.tris[3 * i + 2] * 3];
        float e0[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e1[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {e0[1] * e1[2] - e0[2] * e1[1], e0[2] * e1[0] - e0[0] * e1[2], e0[0] * e1[1] - e0[1] * e1[0]};
        float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // The ratio is the cosine of the slope: with maxSlope 45 the limit is 0.71, and a 30
        // degree ramp gives 0.87 and passes. A triangle without area has len 0 and stays
        // unwalkable.
        if (len > 0 && std::fabs(n[1]) / len >= cosSlope) areas[i] = RC_WALKABLE_AREA;
    }

    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!solid || !chf || !cset || !pmesh || !dmesh) {
        error = "out of memory";
        return nullptr;
    }
    bool ok = rcCreateHeightfield(&ctx, *solid, w, h, bmin, bmax, s.cellSize, s.cellHeight) &&
              rcRasterizeTriangles(&ctx, geo.verts.data(), nv, geo.tris.data(), areas.data(), nt, *solid, walkableClimb);
    if (ok) {
        // This filter can make spans walkable while the next two only take that away, so it runs
        // first and what it adds is still checked for ledges and headroom.
        rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);
        // Each stage reads the result of an earlier one, so the chain stops at the first failure.
        // Eroding before the regions are built keeps the polygons a radius from the edges, and
        // paths can then treat the agent as a point.
        ok = rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf) &&
             rcErodeWalkableArea(&ctx, walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, 0, 4, 400) &&
             rcBuildContours(&ctx, *chf, 1.3f, static_cast<int>(12 / s.cellSize), *cset) &&
             rcBuildPolyMesh(&ctx, *cset, 6, *pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, s.cellSize * 6, s.cellHeight, *dmesh);
    }
    if (!ok) {
        error = "Recast could not build the mesh";
        return nullptr;
    }
    if (pmesh->npolys == 0) {
        error = "no walkable area is left once the agent radius is kept from the edges";
        return nullptr;
    }
    // A default dtQueryFilter passes over polygons with no flag set, so walkable ones need a bit.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    // The mesh vertices are cell counts from bmin; cs and ch turn them back into world units.
    p.cs = s.cellSize;
    p.ch = s.cellHeight;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) {
        error = "Detour could not take the mesh (too many vertices for one tile?)";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns data once init succeeds; until then it is freed here.
    // dtFreeNavMesh accepts null.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "Detour could not load the mesh";
        return nullptr;
    }
    return mesh;
}

}  // namespace detail

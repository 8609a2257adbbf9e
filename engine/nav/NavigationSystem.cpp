#include "engine/nav/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Debug.h"
#include "engine/Guard.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuild.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

REGISTER_COMPONENT(NavMeshSurface);
REGISTER_COMPONENT(NavMeshObstacle);

namespace detail {
REGISTER_ENGINE_SYSTEM(NavigationSystem, SystemSlot::Navigation);

namespace {
constexpr int kMaxPolys = 512;
constexpr int kApartPasses = 2;  // a crowd pressing on settles within about a frame's step

// The "navigation" object of the scene settings; a bad entry keeps its default, with a log line.
NavMeshSettings ReadSettings(const nlohmann::json& scene) {
    NavMeshSettings s;
    auto it = scene.find("navigation");
    if (it == scene.end()) return s;
    if (!it->is_object()) {
        Debug::LogError("Scene settings 'navigation' must be an object; the default navigation settings are used");
        return s;
    }
    const std::pair<const char*, float NavMeshSettings::*> fields[] = {
        {"agentRadius", &NavMeshSettings::agentRadius}, {"agentHeight", &NavMeshSettings::agentHeight},
        {"maxClimb", &NavMeshSettings::maxClimb},       {"maxSlope", &NavMeshSettings::maxSlope},
        {"cellSize", &NavMeshSettings::cellSize},       {"cellHeight", &NavMeshSettings::cellHeight}};
    for (auto& item : it->items()) {  // no structured binding: clang 14 cannot capture one in a lambda
        const std::string& key = item.key();
        auto& value = item.value();
        auto f = std::find_if(std::begin(fields), std::end(fields), [&](const auto& e) { return key == e.first; });
        if (f == std::end(fields)) {
            Debug::LogError(fmt::format("Scene settings 'navigation': unknown setting '{}' is ignored", key));
            continue;
        }
        bool fine = value.is_number() && std::isfinite(value.get<float>()) && value.get<float>() >= 0 &&
                    (value.get<float>() > 0 || key == "agentRadius" || key == "maxClimb") &&
                    (key != "maxSlope" || value.get<float>() < 90);
        if (!fine) {
            Debug::LogError(fmt::format("Scene settings 'navigation': '{}' = {} is out of range; keeping {}", key,
                                        value.dump(), s.*(f->second)));
            continue;
        }
        s.*(f->second) = value.get<float>();
    }
    return s;
}

const float* Raw(const Vector3& v) { return &v.x; }
}  // namespace

NavigationSystem::NavigationSystem() : query_(nullptr, dtFreeNavMeshQuery) {
    filter_ = std::make_unique<dtQueryFilter>();
    current_ = this;
}

NavigationSystem::~NavigationSystem() {
    if (current_ == this) current_ = nullptr;
}

void NavigationSystem::SceneLoaded(const nlohmann::json& settings) {
    settings_ = ReadSettings(settings);
    ++serial_;
    query_.reset();
    mesh_.reset();
    corners_.fill({});
    NavGeometry geometry = CollectNavGeometry();
    if (geometry.tris.empty()) return;  // a scene without marked colliders has no mesh
    Build(geometry);
}

bool NavigationSystem::Bake(const NavMeshSettings& settings) {
    settings_ = settings;
    return Build(CollectNavGeometry());
}

bool NavigationSystem::Build(const NavGeometry& geometry) {
    ++serial_;
    query_.reset();
    mesh_.reset();
    corners_.fill({});
    std::string error;
    mesh_ = cache_.Get(geometry, settings_, error);
    if (!mesh_) {
        Debug::LogError(fmt::format("The navigation mesh couldn't be built: {}", error));
        return false;
    }
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    if (!q || dtStatusFailed(q->init(mesh_.get(), 4096))) {
        dtFreeNavMeshQuery(q);
        mesh_.reset();
        Debug::LogError("The navigation mesh couldn't be built: no memory for queries");
        return false;
    }
    query_.reset(q);
    return true;
}

bool NavigationSystem::Nearest(Vector3 p, Vector3 half, Vector3& out, unsigned int* poly, bool* over) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    bool isOver = false;
    if (dtStatusFailed(query_->findNearestPoly(Raw(p), Raw(half), filter_.get(), &ref, nearest, &isOver)) || !ref)
        return false;
    out = {nearest[0], nearest[1], nearest[2]};
    if (poly) *poly = ref;
    if (over) *over = isOver;
    return true;
}

bool NavigationSystem::Path(Vector3 from, Vector3 to, std::vector<Vector3>& corners, bool& reached) const {
    corners.clear();
    reached = false;
    if (!query_) return false;
    const Vector3 nearBox{0.5f, settings_.agentHeight, 0.5f};
    dtPolyRef startRef = 0, endRef = 0;
    Vector3 start, end;
    if (!Nearest(from, nearBox, start, &startRef)) return false;
    // Off the mesh: the nearest point on it, looked for ever wider.
    bool found = false;
    for (float reach : {1.0f, 10.0f, 100.0f, 1000.0f})
        if (Nearest(to, {reach, std::max(reach, settings_.agentHeight) * 2, reach}, end, &endRef)) {
            found = true;
            break;
        }
    if (!found) return false;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    dtStatus status = query_->findPath(startRef, endRef, Raw(start), Raw(end), filter_.get(), polys, &count, kMaxPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // A partial path ends at the reachable point nearest the target.
    if (polys[count - 1] != endRef) {
        float closest[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(polys[count - 1], Raw(end), closest, nullptr)))
            end = {closest[0], closest[1], closest[2]};
    }
    float straight[kMaxPolys * 3];
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(Raw(start), Raw(end), polys, count, straight, nullptr, nullptr, &n,
                                                kMaxPolys)))
        return false;
    for (int i = 0; i < n; ++i) corners.push_back({straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]});
    Vector3 flat = to - corners.back();
    flat.y = 0;
    // The mesh keeps an agent radius from walls, so a target in that band counts as reached.
    reached = flat.magnitude() <= settings_.agentRadius + settings_.cellSize * 2 &&
              std::fabs(to.y - corners.back().y) <= settings_.agentHeight;
    return true;
}

void NavigationSystem::AddAgent(NavMeshAgent& a) {
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
}

void NavigationSystem::RemoveAgent(NavMeshAgent& a) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
    // Switched off while the agents move: its place in this frame's list is emptied, so the
    // walk never searches the list per agent.
    std::replace(moving_.begin(), moving_.end(), &a, static_cast<NavMeshAgent*>(nullptr));
}

void NavigationSystem::BeforeLateUpdate() {
    float dt = Time::deltaTime;
    moving_.assign(agents_.begin(), agents_.end());  // keeps its capacity: no allocation per frame
    for (size_t i = 0; i < moving_.size(); ++i)
        if (NavMeshAgent* a = moving_[i]) Guarded(a, "NavMeshAgent move", [&] { a->Advance(dt); });
    moving_.clear();
    if (dt > 0) KeepApart();
}

// Two agents closer in the ground plane than their radii together, and within an agent's
// height of each other, are pushed apart, each half the overlap, along the mesh. Two passes
// a frame, in order of x: a crowd pressing on stays within about a frame's step of apart.
void NavigationSystem::KeepApart() {
    if (!query_ || agents_.size() < 2) return;
    spots_.clear();
    float widest = 0;
    for (NavMeshAgent* a : agents_) {
        float r = std::max(a->radius, 0.0f);
        if (!(r > 0) || !std::isfinite(r)) continue;
        spots_.push_back({a, a->transform().position(), r, false});
        widest = std::max(widest, r);
    }
    std::sort(spots_.begin(), spots_.end(), [](const Spot& x, const Spot& y) { return x.at.x < y.at.x; });
    // The pair test runs for every neighbour in x: the first spot is held in locals, so the
    // loop reloads nothing but the second one, and one too far off in z is passed at once.
    const size_t n = spots_.size();
    const float height = settings_.agentHeight;
    Spot* spots = spots_.data();
    for (int pass = 0; pass < kApartPasses; ++pass) {
        bool pushed = false;
        for (size_t i = 0; i < n; ++i) {
            Vector3 at = spots[i].at;
            const float radius = spots[i].radius, limit = radius + widest;
            bool moved = false;
            for (Spot *next = spots + i + 1, *end = spots + n; next != end; ++next) {
                Spot& b = *next;
                float dx = b.at.x - at.x;
                if (!(dx < limit)) break;
                float dz = b.at.z - at.z;
                if (std::fabs(dz) >= limit) continue;  // as far as the pair's reach, or further
                float reach = radius + b.radius;
                float d2 = dx * dx + dz * dz;
                if (d2 >= reach * reach || std::fabs(b.at.y - at.y) >= height) continue;
                float d = std::sqrt(d2);
                // On one spot: apart along x, the first in the list going left.
                Vector3 away = d > 1e-5f ? Vector3{dx / d, 0, dz / d} : Vector3{1, 0, 0};
                Vector3 half = away * ((reach - d) * 0.5f);
                at -= half;
                b.at += half;
                b.pushed = moved = true;
            }
            if (moved) {
                spots[i].at = at;
                spots[i].pushed = pushed = true;
            }
        }
        if (!pushed) break;
    }
    for (const Spot& s : spots_) {
        if (!s.pushed) continue;
        Vector3 from = s.agent->transform().position(), to;
        if (Slide(from, s.at, s.agent->pushPoly_, to))
            Guarded(s.agent, "NavMeshAgent keeping apart", [&] { s.agent->PushedTo(to); });
    }
}

bool NavigationSystem::Inside(unsigned int ref, Vector3 a, Vector3 b) const {
    static_assert(DT_VERTS_PER_POLYGON * 3 <= std::size(Corners{}.verts));
    // A crowd pushes on the same few polygons frame after frame: their corners are kept.
    Corners& c = corners_[ref % corners_.size()];
    if (c.ref != ref) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return false;
        c.ref = ref;
        c.n = poly->getType() == DT_POLYTYPE_GROUND ? poly->vertCount : 0;
        for (int i = 0; i < c.n; ++i) dtVcopy(&c.verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    }
    return c.n > 0 && dtPointInPolygon(Raw(a), c.verts, c.n) && dtPointInPolygon(Raw(b), c.verts, c.n);
}

bool NavigationSystem::Slide(Vector3 from, Vector3 to, unsigned int& poly, Vector3& out) const {
    // Most pushes in a crowd start and end inside the polygon the last one ended on: no wall
    // is met, so the move ends where it was aimed, as the walk along the mesh below finds.
    if (poly && Inside(poly, from, to)) {
        out = {to.x, from.y, to.z};
        return true;
    }
    // The polygon it ended on last time, while it still stands over it: no search needed.
    float at[3];
    bool over = false;
    dtPolyRef start = poly;
    if (!start || dtStatusFailed(query_->closestPointOnPoly(start, Raw(from), at, &over)) || !over) {
        Vector3 on;
        if (!Nearest(from, {0.5f, settings_.agentHeight, 0.5f}, on, &start)) return false;
        at[0] = on.x, at[1] = on.y, at[2] = on.z;
    }
    float end[3];
    dtPolyRef visited[16];
    int count = 0;
    if (dtStatusFailed(query_->moveAlongSurface(start, at, Raw(to), filter_.get(), end, visited, &count, 16)) || count == 0)
        return false;
    poly = visited[count - 1];
    out = {end[0], from.y, end[2]};  // the height stays: the next step follows the ground
    return true;
}

}  // namespace detail

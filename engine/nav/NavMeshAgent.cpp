#include "engine/nav/NavMeshAgent.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Physics.h"

REGISTER_COMPONENT(NavMeshAgent);

namespace {
constexpr float kPlacedSlack = 1e-3f;  // moved further than this by game code: a teleport
constexpr float kKeepShare = 0.01f;    // of the way left, a destination may move and keep the path

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
std::string Show(Vector3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

// The mesh lies up to a cell height or two above the ground it was built from; stand on the
// ground itself when a solid collider is that close below.
float FlatLength(Vector3 d) { return std::sqrt(d.x * d.x + d.z * d.z); }

float GroundHeight(Vector3 p) {
    auto* nav = detail::NavigationSystem::Current();
    float band = nav ? nav->Settings().cellHeight * 2 + 0.01f : 0.21f;
    RaycastHit hit;
    if (Physics::Raycast(p + Vector3{0, band, 0}, Vector3::down(), hit, band * 2) && std::fabs(hit.point.y - p.y) <= band)
        return hit.point.y;
    return p.y;
}
}  // namespace

void NavMeshAgent::Describe(Schema<NavMeshAgent>& s) {
    s.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Field("radius", &NavMeshAgent::radius);
}

void NavMeshAgent::OnEnable() {
    if (auto* nav = detail::NavigationSystem::Current()) nav->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    ResetPath();
    if (auto* nav = detail::NavigationSystem::Current()) nav->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) {
        Debug::LogError(fmt::format("NavMeshAgent on '{}': SetDestination needs an active, enabled agent", name()));
        return false;
    }
    if (!Finite(target)) {
        Debug::LogError(fmt::format("NavMeshAgent on '{}': the destination is not a finite point", name()));
        return false;
    }
    destination_ = target;
    // A chase asks every frame: a target that moved less than a hundredth of the way left keeps
    // the path it has.
    auto* nav = detail::NavigationSystem::Current();
    Vector3 from = transform().position();
    // The very destination of the path (a chase of one standing still) moved none of the way
    // left, which is finite wherever the agent stands as it last put itself: not measured.
    if (hasPath() && nav && nav->Serial() == plannedMesh_ && Vector3::Distance(from, placed_) <= kPlacedSlack &&
        (target == plannedFor_ || Vector3::Distance(target, plannedFor_) <= kKeepShare * remainingDistance()))
        return true;
    return Plan(from, target);
}

bool NavMeshAgent::Plan(Vector3 from, Vector3 target) {
    auto* nav = detail::NavigationSystem::Current();
    if (!nav || !nav->IsBuilt()) {
        if (!warnedOffMesh_) Debug::LogError(fmt::format("NavMeshAgent on '{}': the scene has no navigation mesh", name()));
        warnedOffMesh_ = true;
        corners_.clear();
        return false;
    }
    std::vector<Vector3>& corners = planned_;
    // Room for most paths from the first plan on, so a patrol's later paths allocate nothing.
    constexpr size_t kCorners = 32;
    if (corners.capacity() < kCorners) {
        corners.reserve(kCorners);
        corners_.reserve(kCorners);
    }
    bool reached = false;
    // A chasing guard asks every frame: say each trouble once, until it clears.
    if (!nav->Path(from, target, corners, reached)) {
        if (!warnedOffMesh_)
            Debug::LogError(fmt::format("NavMeshAgent on '{}': the agent at {} is not on the navigation mesh", name(), Show(from)));
        warnedOffMesh_ = true;
        corners_.clear();
        return false;
    }
    warnedOffMesh_ = false;
    if (!reached && !warnedUnreachable_)
        Debug::LogWarning(fmt::format("NavMeshAgent on '{}': {} can't be reached; going to the nearest reachable point {}",
                                      name(), Show(target), Show(corners.back())));
    warnedUnreachable_ = !reached;
    // The first corner is where the agent stands.
    if (corners.size() > 1) corners.erase(corners.begin());
    for (Vector3& c : corners) c.y = GroundHeight(c);
    corners_.assign(corners.begin(), corners.end());
    placed_ = from;
    plannedFor_ = target;
    plannedMesh_ = nav->Serial();
    return true;
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    velocity_ = {};
    currentSpeed_ = 0;
}

float NavMeshAgent::remainingDistance() const { return corners_.empty() ? 0 : RemainingFrom(transform().position()); }

float NavMeshAgent::RemainingFrom(Vector3 at) const {
    float d = FlatLength(corners_.front() - at);
    for (size_t i = 1; i < corners_.size(); ++i) d += Vector3::Distance(corners_[i - 1], corners_[i]);
    return d;
}

bool NavMeshAgent::Warp(Vector3 position) {
    auto* nav = detail::NavigationSystem::Current();
    Vector3 p;
    float h = nav ? nav->Settings().agentHeight : 2;
    if (!nav || !Finite(position) || !nav->Nearest(position, {1, h, 1}, p)) {
        Debug::LogWarning(fmt::format("NavMeshAgent on '{}': no navigation mesh near {} to warp to", name(), Show(position)));
        return false;
    }
    ResetPath();
    transform().SetPosition(p);
    placed_ = p;
    return true;
}

void NavMeshAgent::PushedTo(Vector3 p) {
    Transform& t = transform();
    t.SetPosition(p);
    placed_ = t.parent() ? t.position() : p;  // a root's position is the one set
}

bool NavMeshAgent::isOnNavMesh() const {
    auto* nav = detail::NavigationSystem::Current();
    Vector3 p;
    return nav && nav->Nearest(transform().position(), {0.5f, nav->Settings().agentHeight, 0.5f}, p);
}

void NavMeshAgent::Advance(float dt) {
    velocity_ = {};
    if (corners_.empty() || dt <= 0) return;
    if (isStopped) {
        currentSpeed_ = 0;
        return;
    }
    Transform& t = transform();
    Vector3 from = t.position();
    // Put somewhere else by game code: walk on from there.
    if (Vector3::Distance(from, placed_) > kPlacedSlack && !Plan(from, destination_)) return;
    float toStop = RemainingFrom(from) - stoppingDistance;
    if (toStop <= 0) {
        currentSpeed_ = 0;
        return;
    }
    currentSpeed_ = acceleration > 0 ? std::min(speed, currentSpeed_ + acceleration * dt) : speed;
    if (autoBraking && acceleration > 0) currentSpeed_ = std::min(currentSpeed_, std::sqrt(2 * acceleration * toStop));
    float left = std::min(std::max(currentSpeed_, 0.0f) * dt, toStop);
    // Walk in the ground plane; the height follows the path and then the ground.
    Vector3 p = from;
    bool sloped = false;
    while (left > 0 && !corners_.empty()) {
        Vector3 d = corners_.front() - p;
        float len = FlatLength(d);
        sloped |= std::fabs(d.y) > 1e-4f;
        if (len <= left) {
            p = corners_.front();
            left -= len;
            if (corners_.size() == 1) break;  // the end stays, so the path does
            corners_.erase(corners_.begin());
        } else {
            p += d * (left / len);
            left = 0;
        }
    }
    if (sloped) p.y = GroundHeight(p);
    Vector3 moved = p - from;
    velocity_ = moved / dt;
    Vector3 flat{moved.x, 0, moved.z};
    if (updateRotation && flat.magnitude() > 1e-5f) {
        // A straight leg often repeats a frame's step to the bit: its look rotation is kept.
        if (!SameBits(flat, lookedAlong_)) {
            lookedAlong_ = flat;
            look_ = Quaternion::LookRotation(flat);
        }
        Quaternion look = look_, now = t.rotation();
        // Already facing it (a look rotation is of unit length): no turn is left to work out.
        t.SetRotation(now == look ? look : Quaternion::RotateTowards(now, look, angularSpeed * dt));
    }
    t.SetPosition(p);
    placed_ = t.parent() ? t.position() : p;  // a root's position is the one set
}

// Queries: ray casts, sphere checks and the character controller's sweeps, against the
// colliders as they stood at the last step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace detail {
namespace {
bool Solid(const ColliderBody* b) { return b && !b->collider->isTrigger; }

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask mask, const std::vector<const ColliderBody*>& inside)
        : ClosestRayResultCallback(from, to), mask_(mask), inside_(inside) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!Solid(b) || !mask_.Contains(b->collider->gameObject().layer)) return false;
        return std::find(inside_.begin(), inside_.end(), b) == inside_.end();
    }
    LayerMask mask_;
    const std::vector<const ColliderBody*>& inside_;
};

// Which solid colliders hold a point.
struct InsideCallback : btCollisionWorld::ContactResultCallback {
    InsideCallback(LayerMask mask, std::vector<const ColliderBody*>& into) : mask_(mask), found(into) { found.clear(); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return Solid(b) && mask_.Contains(b->collider->gameObject().layer);
    }
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (pt.getDistance() > 0) return 0;
        for (const btCollisionObjectWrapper* w : {w0, w1})
            if (auto* b = BodyOf(w->getCollisionObject()))
                if (std::find(found.begin(), found.end(), b) == found.end()) found.push_back(b);
        return 0;
    }
    LayerMask mask_;
    std::vector<const ColliderBody*>& found;
};

// Skips what is not solid and a character's own object and limbs.
bool SolidOther(const ColliderBody* b, const ColliderBody* self) {
    if (!Solid(b) || b == self) return false;
    return !self || !b->collider->transform().IsChildOf(self->collider->transform());
}

struct OtherRayCallback : btCollisionWorld::ClosestRayResultCallback {
    OtherRayCallback(const btVector3& from, const btVector3& to, const ColliderBody* self)
        : ClosestRayResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return SolidOther(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), self_);
    }
    const ColliderBody* self_;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const ColliderBody* self)
        : ClosestConvexResultCallback(from, to), self_(self), dir_(to - from) {}
    // A character never blocks itself: its own object's colliders and its limbs are skipped.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return SolidOther(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), self_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we move away from (or along) don't stop us.
        if (n.dot(dir_) >= -1e-6f * dir_.length()) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
    const ColliderBody* self_;
    btVector3 dir_;
};
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, LayerMask mask) {
    float len = direction.magnitude();
    if (!(len > 1e-6f) || !(maxDistance > 0) || std::isnan(origin.x + origin.y + origin.z)) return false;
    Vector3 dir = direction / len;
    float reach = std::min(maxDistance, 1e6f);
    btSphereShape point(1e-4f);
    btCollisionObject probe;
    probe.setCollisionShape(&point);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    InsideCallback inside(mask, inside_);
    world_->contactTest(&probe, inside);

    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback ray(from, to, mask, inside_);
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    if (hit) {
        hit->collider = BodyOf(ray.m_collisionObject)->collider;
        hit->point = FromBt(ray.m_hitPointWorld);
        hit->normal = FromBt(ray.m_hitNormalWorld.normalized());
        hit->distance = static_cast<float>(ray.m_closestHitFraction) * reach;
    }
    return true;
}

bool PhysicsWorld::RayHitsOther(Vector3 from, Vector3 to, const ColliderBody* self) {
    btVector3 a = ToBt(from), b = ToBt(to);
    OtherRayCallback ray(a, b, self);
    world_->rayTest(a, b, ray);
    return ray.hasHit();
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, LayerMask mask) {
    if (!(radius >= 0) || !std::isfinite(center.x + center.y + center.z)) return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    InsideCallback inside(mask, inside_);
    world_->contactTest(&probe, inside);
    return !inside.found.empty();
}

bool PhysicsWorld::Sweep(const btConvexShape& shape, Vector3 from, Vector3 to, const ColliderBody* self,
                         SweepHit& hit) {
    btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), self);
    world_->convexSweepTest(&shape, a, b, cb, 0);
    if (!cb.hasHit()) return false;
    hit.fraction = static_cast<float>(cb.m_closestHitFraction);
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    hit.point = FromBt(cb.m_hitPointWorld);
    return true;
}

}  // namespace detail

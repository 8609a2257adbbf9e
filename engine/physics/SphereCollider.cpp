/*
 * Describes a sphere collider's scene fields and builds its Bullet shape.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/Schema.h"

REGISTER_COMPONENT(SphereCollider);

void SphereCollider::Describe(Schema<SphereCollider>& s) {
    s.Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

btCollisionShape* SphereCollider::MakeShape(Vector3 scale) const {
    // A sphere stays round, so the largest scale counts: radius -0.5 at scale (1, 3, 2) gives 1.5.
    return new btSphereShape(std::fabs(radius) * std::max({scale.x, scale.y, scale.z}));
}

/*
 * Registers the capsule and turns its scaled radius, height and direction into a Bullet capsule
 * along x, y or z.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/Schema.h"

REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::Describe(Schema<CapsuleCollider>& s) {
    s.Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

btCollisionShape* CapsuleCollider::MakeShape(Vector3 scale) const {
    int axis = direction;
    if (axis < 0 || axis > 2) {
        Debug::LogError(fmt::format("CapsuleCollider on '{}': direction {} is not 0, 1 or 2; using 1 (y)", name(), axis));
        axis = 1;
    }
    float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
    // A capsule's section stays round, so uneven scale takes the larger cross axis: (1, 2, 3)
    // along y gives 3.
    float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
    float r = std::fabs(radius) * across;
    // Bullet's height leaves out the caps: height 2 with radius 0.5 at scale 1 gives 1. Anything
    // shorter than the diameter becomes a sphere.
    float cylinder = std::max(std::fabs(height) * along - 2 * r, 0.0f);
    if (axis == 0) return new btCapsuleShapeX(r, cylinder);
    if (axis == 2) return new btCapsuleShapeZ(r, cylinder);
    return new btCapsuleShape(r, cylinder);
}

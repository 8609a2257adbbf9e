/*
 * Registers the box and builds its Bullet shape from the scaled size.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/Schema.h"

REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    s.Field("isTrigger", &BoxCollider::isTrigger).Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

btCollisionShape* BoxCollider::MakeShape(Vector3 scale) const {
    Vector3 h = Vector3::Scale(size, scale) * 0.5f;
    // Bullet wants half extents, never negative: size 2 at scale -3 gives 3.
    return new btBoxShape(btVector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)));
}

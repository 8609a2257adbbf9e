#pragma once
#include <btBulletCollisionCommon.h>

// Rays against boxes, spheres and capsules, solved in closed form. Bullet casts a ray at a
// convex shape by iteration, which strays by centimetres on a long box (the level's floor
// read up to 10 cm high, or not at all) and costs more than the answer.
namespace detail {
enum class RayOnShape { Miss, Hit, Inside, Unknown };

struct ShapeRayHit {
    btScalar fraction = 1;  // of the way from `from` to `to`
    btVector3 normal{0, 0, 0};
};

// Where the segment from `from` to `to` first enters `shape` placed at `place`. Inside when
// `from` lies in the shape or within `slack` of it (a compound: in any of its parts). Unknown
// for a shape (or a compound holding one) it can't solve, such as a triangle mesh.
RayOnShape RayAgainstShape(const btCollisionShape& shape, const btTransform& place, const btVector3& from,
                           const btVector3& to, btScalar slack, ShapeRayHit& hit);
}  // namespace detail

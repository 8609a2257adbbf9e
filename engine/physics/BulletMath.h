/*
 * Copies vectors and quaternions component by component between the engine's types and Bullet's,
 * with no change of axes, scale or length.
 */
#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "engine/Math.h"

// Our vectors and rotations to Bullet's and back.
namespace detail {
inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) {
    // btScalar is double in a double-precision Bullet build, and braces refuse that narrowing
    // without the casts.
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
// Bullet's constructor takes w last.
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
}  // namespace detail

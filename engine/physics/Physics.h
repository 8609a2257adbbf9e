#pragma once
#include <cstdint>
#include <limits>

#include "engine/Math.h"
#include "engine/physics/LayerMask.h"

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;

    Rigidbody* rigidbody() const;
    Transform& transform() const;
};

// Queries against the colliders as they stood at the last physics step (plus any enabled
// or moved by a character controller since). Triggers are never hit.
namespace Physics {
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// The nearest solid collider on the masked layers along the ray, skipping those that contain
// the origin. A zero direction or a distance <= 0 hits nothing.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
             LayerMask layerMask = LayerMask::Everything());
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
             LayerMask layerMask = LayerMask::Everything());
// Ray casts asked for since the program began, whatever they hit (or refused): a test
// compares it before and after to see whether a component cast at all.
uint64_t RaycastCount();

// Whether a sphere overlaps any solid collider on the masked layers (triggers never count).
bool CheckSphere(Vector3 center, float radius, LayerMask layerMask = LayerMask::Everything());

Vector3 gravity();
void SetGravity(Vector3 g);
}  // namespace Physics

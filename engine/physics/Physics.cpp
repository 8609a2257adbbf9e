/*
 * Forwards each query to the current physics world. With no world, casts and sphere checks report
 * no hit, gravity reads as the default and SetGravity does nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
// Needs a real hit: unlike rigidbody(), it does not check for a null collider.
Transform& RaycastHit::transform() const { return collider->transform(); }

namespace {
uint64_t raycasts = 0;
}  // namespace

namespace Physics {
uint64_t RaycastCount() { return raycasts; }

bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    // Counted before the world is looked up, so casts made without one count too.
    ++raycasts;
    auto* w = detail::PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask) {
    ++raycasts;
    auto* w = detail::PhysicsWorld::Current();
    // The null hit asks only whether something was struck.
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

bool CheckSphere(Vector3 center, float radius, LayerMask layerMask) {
    auto* w = detail::PhysicsWorld::Current();
    return w && w->CheckSphere(center, radius, layerMask);
}

Vector3 gravity() {
    auto* w = detail::PhysicsWorld::Current();
    return w ? w->gravity() : Vector3{0, -9.81f, 0};
}

void SetGravity(Vector3 g) {
    if (auto* w = detail::PhysicsWorld::Current()) w->SetGravity(g);
}
}  // namespace Physics

#include "engine/physics/Physics.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform& RaycastHit::transform() const { return collider->transform(); }

void LayerMask::Describe(Schema<LayerMask>& s) { s.Field("value", &LayerMask::value); }

LayerMask LayerMask::Of(std::initializer_list<int> layers) {
    LayerMask m{0};
    for (int l : layers)
        if (l >= 0 && l < 32) m.value |= 1 << l;
    return m;
}

namespace Physics {
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    auto* w = detail::PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, &hit, maxDistance, layerMask);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask) {
    auto* w = detail::PhysicsWorld::Current();
    return w && w->Raycast(origin, direction, nullptr, maxDistance, layerMask);
}

Vector3 gravity() {
    auto* w = detail::PhysicsWorld::Current();
    return w ? w->gravity() : Vector3{0, -9.81f, 0};
}

void SetGravity(Vector3 g) {
    if (auto* w = detail::PhysicsWorld::Current()) w->SetGravity(g);
}
}  // namespace Physics

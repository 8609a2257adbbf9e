#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

Collider::Collider() = default;

Collider::~Collider() {
    if (auto* w = detail::PhysicsWorld::Current()) w->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

GameObject& Collider::owner() const {
    const CharacterController* character = GetComponentInParent<CharacterController>();
    return character ? character->gameObject() : gameObject();
}

void Collider::Awake() {
    // Switched off before it ever came on (a guard's bat): its body is made now, at load,
    // so its first swing does not go to the heap.
    if (!enabled())
        if (auto* w = detail::PhysicsWorld::Current()) w->Park(*this);
}

void Collider::OnEnable() {
    if (auto* w = detail::PhysicsWorld::Current()) w->Add(*this);
}

void Collider::OnDisable() {
    if (auto* w = detail::PhysicsWorld::Current()) w->Remove(*this);
}

#include "engine/physics/Collider.h"

Collider::Collider() = default;
Collider::~Collider() = default;

Rigidbody* Collider::attachedRigidbody() const { return nullptr; }

void Collider::OnEnable() {}
void Collider::OnDisable() {}

/*
 * Registers a component that has no scene fields, ignores contacts and can destroy a rigidbody
 * after a delay.
 */
#include "gameplay/_Enemy/Bullet.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Rigidbody.h"

REGISTER_COMPONENT(Bullet);

void Bullet::Describe(Schema<Bullet>&) {}

void Bullet::OnCollisionEnter(const Collision&) {}

Routine Bullet::RemoveRigidbodyAfterDelay(Ref<Rigidbody> rb, float delay) {
    co_await WaitForSeconds{delay};
    if (rb) Destroy(*rb);
}

#include "engine/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>

#include "engine/Schema.h"
#include "engine/Time.h"

REGISTER_COMPONENT(CharacterController);

void CharacterController::Describe(Schema<CharacterController>& s) {
    s.Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("center", &CharacterController::center)
        .Field("isTrigger", &CharacterController::isTrigger);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    transform().SetPosition(transform().position() + motion);
    velocity_ = Time::deltaTime > 0 ? motion / Time::deltaTime : Vector3{};
    flags_ = CollisionFlags::None;
    grounded_ = false;
    return flags_;
}

btCollisionShape* CharacterController::MakeShape(Vector3 scale) const {
    float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    float h = std::max(height * std::fabs(scale.y) - 2 * r, 0.0f);
    return new btCapsuleShape(r, h);
}

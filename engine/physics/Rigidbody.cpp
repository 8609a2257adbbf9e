/*
 * Lists the body's fields for the schema, turns forces into velocity or pending acceleration, and
 * tells the current physics world when the component goes on or off.
 */
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/Schema.h"
#include "engine/physics/PhysicsWorld.h"

REGISTER_COMPONENT(Rigidbody);

void Rigidbody::Describe(Schema<Rigidbody>& s) {
    s.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("velocity", &Rigidbody::velocity_);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    // One NaN added to the velocity or the pending acceleration would stay through every later
    // sum, so the whole force is dropped before either is touched.
    if (std::isnan(force.x) || std::isnan(force.y) || std::isnan(force.z) || std::isinf(force.x) ||
        std::isinf(force.y) || std::isinf(force.z)) {
        Debug::LogError(fmt::format("Rigidbody.AddForce on '{}': the force is not finite; ignored", name()));
        return;
    }
    // A mass of zero or less counts as 1, which keeps the divisions finite. At mass 2 an Impulse
    // of 10 adds 5 to the velocity, a VelocityChange of 10 adds all 10.
    float m = mass > 0 ? mass : 1;
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force / m; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: velocity_ += force / m; break;
        case ForceMode::VelocityChange: velocity_ += force; break;
    }
}

void Rigidbody::OnEnable() {
    if (auto* w = detail::PhysicsWorld::Current()) w->RigidbodiesChanged(gameObject());
}

void Rigidbody::OnDisable() {
    if (auto* w = detail::PhysicsWorld::Current()) w->RigidbodiesChanged(gameObject());
}

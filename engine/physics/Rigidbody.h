#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace detail {
class PhysicsWorld;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Puts the colliders on its own object under the physics step. Non-kinematic: the step moves
// the object (gravity, forces, contacts) and writes its transform; setting the transform
// teleports the body at the next step. Kinematic: it follows its transform like a static one.
class Rigidbody : public Behaviour {
public:
    float mass = 1;            // scene data
    float drag = 0;            // linear damping: each step of dt, velocity /= (1 + dt * drag)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    static void Describe(Schema<Rigidbody>& s);

    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    Vector3 angularVelocity() const { return angularVelocity_; }  // radians per second
    void SetAngularVelocity(Vector3 w) { angularVelocity_ = w; }
    // Force and Acceleration act over the next step; Impulse and VelocityChange at once.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::PhysicsWorld;
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    Vector3 pendingAcceleration_{};  // of Force and Acceleration, until the next step
};

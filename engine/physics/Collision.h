#pragma once
#include "engine/Math.h"

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// What a solid contact reports to each side: the other collider, its rigid body (or nullptr),
// a contact point in world space and the velocity of the other body relative to this one.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{};
    Vector3 normal{};  // pointing from the other collider towards this one
    Vector3 relativeVelocity{};

    GameObject& gameObject() const;
    Transform& transform() const;
};

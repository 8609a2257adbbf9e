#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

class Rigidbody;
class btCollisionShape;
namespace detail {
struct ColliderBody;
class PhysicsWorld;
}  // namespace detail

// Base of every collider. It takes part in contacts and ray casts while it is enabled on an
// active object; its layer is the object's layer. Changes to shape fields apply at the next step.
class Collider : public Behaviour {
public:
    bool isTrigger = false;  // scene data

    Collider();
    ~Collider() override;

    // The rigid body on this object or a parent, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The collision shape in the object's local space, scaled; owned by the caller.
    virtual btCollisionShape* MakeShape(Vector3 scale) const = 0;
    // The shape's offset from the object's origin, in local space (before scale).
    virtual Vector3 ShapeCenter() const { return {}; }

private:
    friend class detail::PhysicsWorld;
    friend class Rigidbody;
    detail::ColliderBody* body_ = nullptr;  // while enabled on an active object
};

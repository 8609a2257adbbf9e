#pragma once
#include <array>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class Rigidbody;
class btCollisionShape;
namespace detail {
struct ColliderBody;
struct Nearby;
struct NearbyMark;
class PhysicsWorld;
}  // namespace detail

// Base of every collider. It takes part in contacts and ray casts while it is enabled on an
// active object; its layer is the object's layer. It moves with its transform, unless a
// non-kinematic Rigidbody on its own object moves it. Shape changes apply at the next step.
class Collider : public Behaviour {
public:
    bool isTrigger = false;  // scene data
    using ShapeKey = std::array<float, 6>;

    Collider();
    ~Collider() override;

    // The Rigidbody on this object or its nearest parent that has one, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // Whom this collider belongs to, for a component acting on whoever touched it: the object
    // holding the nearest CharacterController on this object or a parent (a character's own
    // object, whichever of its colliders it was), else this collider's own object.
    GameObject& owner() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The shape for the object's world scale; the caller owns it.
    virtual btCollisionShape* MakeShape(Vector3 scale) const = 0;
    // The shape's offset from the object's origin, in local space (before scale).
    virtual Vector3 ShapeCenter() const { return {}; }
    // Changes when the shape or its offset must be rebuilt; holds ShapeCenter's numbers, so
    // its bits change with theirs.
    virtual ShapeKey Key() const = 0;
    // Whether an unchanged key means an unchanged shape, so a collider switched off and on
    // again keeps the one it had.
    virtual bool KeyHoldsShape() const { return true; }

private:
    friend class detail::PhysicsWorld;
    friend class CharacterController;
    detail::ColliderBody* body_ = nullptr;  // while enabled on an active object
    std::unique_ptr<detail::ColliderBody> parked_;  // its body and shape while off, for the next enabling
};

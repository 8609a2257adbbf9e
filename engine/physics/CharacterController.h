#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class btConvexShape;

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(CollisionFlags flags, CollisionFlags f) { return (static_cast<int>(flags) & static_cast<int>(f)) != 0; }

// A vertical capsule moved by the game, not by forces. Move sweeps it and slides it along
// what it meets; it climbs ledges up to stepOffset and stands on slopes up to slopeLimit.
class CharacterController : public Collider {  // a Collider, so contacts and ray casts see it
public:
    float radius = 0.5f, height = 2.0f, stepOffset = 0.3f, slopeLimit = 45.0f, skinWidth = 0.08f;  // scene data
    Vector3 center{0, 1, 0};                                                                      // scene data

    CharacterController();
    ~CharacterController() override;
    static void Describe(Schema<CharacterController>& s);

    CollisionFlags Move(Vector3 motion);  // capsule sweep that stops at obstacles and slides along them
    bool isGrounded() const { return grounded_; }
    Vector3 velocity() const { return velocity_; }  // of the last Move
    CollisionFlags collisionFlags() const { return flags_; }

protected:
    btCollisionShape* MakeShape(Vector3 scale) const override;
    Vector3 ShapeCenter() const override { return center; }
    ShapeKey Key() const override { return {radius, height, center.x, center.y, center.z}; }

private:
    CollisionFlags Slide(detail::PhysicsWorld& world, const btConvexShape& shape, Vector3 motion, float cosLimit,
                         Vector3& pos) const;
    bool TryStep(detail::PhysicsWorld& world, const btConvexShape& shape, Vector3& pos, Vector3 across,
                 float cosLimit) const;
    bool IsGround(detail::PhysicsWorld& world, const btConvexShape& shape, Vector3 pos, Vector3 normal,
                  float cosLimit) const;
    float GroundDrop(float r, float cosLimit) const;
    bool HasGroundUnder(detail::PhysicsWorld& world, const btConvexShape& shape, Vector3 pos, float cosLimit) const;
    // The swept capsule, kept between moves while its size and scale stay the same.
    std::unique_ptr<btCollisionShape> moveShape_;
    Vector3 moveShapeSize_{};  // radius and height it was made for
    Vector3 moveShapeScale_{};
    const detail::Nearby* nearby_ = nullptr;  // what the move under way may meet
    // The last move, given again while its inputs, bit for bit, and the colliders its answer
    // rested on stay the same (an idle player standing): its start, motion, size, scale, step,
    // slope, skin.
    using MoveInputs = std::array<float, 14>;
    struct LastMove {
        bool valid = false;  // every query of it stayed within what was gathered
        bool wasGrounded = false;
        MoveInputs inputs{};
        Vector3 end{};
        CollisionFlags flags = CollisionFlags::None;
    };
    LastMove last_;
    std::vector<detail::NearbyMark> marks_;  // what its queries read of the colliders near it, in order
    bool grounded_ = false;
    Vector3 velocity_{};
    CollisionFlags flags_ = CollisionFlags::None;
};

#include "engine/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>

#include <fmt/format.h>

#include <cstring>
#include <optional>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

REGISTER_COMPONENT(CharacterController);

namespace {
// Gap kept to what we stop at, so the next sweep starts free of it.
constexpr float kGap = 0.005f;
constexpr int kSlides = 4;
// Beyond the reach of a move's queries, so rounding at the edge finds them inside.
constexpr float kNearbyRoom = 0.05f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }
}  // namespace

// Walkable ground needs a walkable contact normal and something under the capsule's axis:
// resting on an edge or corner with the axis past it, the capsule is not standing but tipping off.
bool CharacterController::IsGround(detail::PhysicsWorld& world, const btConvexShape& shape, Vector3 pos,
                                   Vector3 normal, float cosLimit) const {
    return normal.y >= cosLimit && HasGroundUnder(world, shape, pos, cosLimit);
}

// How far below the capsule ground under its axis may lie: a step down, or on a slope at the
// limit the surface under the axis, r (1 / cos - 1) below the sphere.
float CharacterController::GroundDrop(float r, float cosLimit) const {
    return std::max(std::max(stepOffset, 0.0f), r * (1 / std::max(cosLimit, 0.1f) - 1));
}

bool CharacterController::HasGroundUnder(detail::PhysicsWorld& world, const btConvexShape& shape, Vector3 pos,
                                         float cosLimit) const {
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    float r = static_cast<float>(capsule.getRadius());
    Vector3 foot = pos - Vector3{0, static_cast<float>(capsule.getHalfHeight()), 0};
    float reach = r + GroundDrop(r, cosLimit) + skinWidth;
    return world.RayHitsOther(foot, foot - Vector3{0, reach, 0}, body_, nearby_);
}

CharacterController::CharacterController() { marks_.reserve(detail::kFirstNearby); }
CharacterController::~CharacterController() = default;

void CharacterController::Describe(Schema<CharacterController>& s) {
    s.Field("isTrigger", &CharacterController::isTrigger)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("center", &CharacterController::center);
}

btCollisionShape* CharacterController::MakeShape(Vector3 scale) const {
    float r = std::fabs(radius) * std::max(scale.x, scale.z);
    float h = std::max(std::fabs(height) * scale.y - 2 * r, 0.0f);
    return new btCapsuleShape(r, h);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    auto* world = detail::PhysicsWorld::Current();
    if (!isActiveAndEnabled() || !world || !body_) {
        Debug::LogWarning(fmt::format("CharacterController.Move on '{}': the controller is not active; nothing moves", name()));
        return CollisionFlags::None;
    }
    if (!Finite(motion)) {
        Debug::LogError(fmt::format("CharacterController.Move on '{}': the motion is not finite; nothing moves", name()));
        return CollisionFlags::None;
    }
    Transform& t = transform();
    Vector3 scale = t.lossyScale();
    Vector3 absScale{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    Vector3 size{radius, height, 0};
    if (!moveShape_ || size != moveShapeSize_ || absScale != moveShapeScale_) {
        moveShape_.reset(MakeShape(absScale));
        moveShapeSize_ = size;
        moveShapeScale_ = absScale;
    }
    const auto& shape = static_cast<const btConvexShape&>(*moveShape_);
    Vector3 offset = t.rotation() * Vector3::Scale(scale, center);
    Vector3 start = t.position() + offset;
    float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);

    // One broadphase query for the move's sweeps and rays: the capsule's box, grown by what
    // an ordinary move reaches (its motion; up and down a step, or the ground check under it).
    btVector3 lo, hi;
    {
        shape.getAabb(btTransform(btQuaternion::getIdentity(), detail::ToBt(start)), lo, hi);
        float r = static_cast<float>(static_cast<const btCapsuleShape&>(shape).getRadius());
        float across = 2 * motion.magnitude() + 4 * kGap + kNearbyRoom;
        float below = GroundDrop(r, cosLimit) + std::max(skinWidth, 0.0f);
        btVector3 grow(across, across + below, across);
        lo -= grow;
        hi += grow;
    }

    // The same move from the same place with nothing changed since among what its answer
    // rested on (the gathered colliders up to the last its queries had to look at): the same
    // answer, and only those are looked up.
    MoveInputs inputs{start.x, start.y, start.z, motion.x, motion.y, motion.z, size.x, size.y,
                      absScale.x, absScale.y, absScale.z, stepOffset, slopeLimit, skinWidth};
    Vector3 pos = start;
    CollisionFlags flags;
    if (last_.valid && last_.wasGrounded == grounded_ &&
        std::memcmp(last_.inputs.data(), inputs.data(), sizeof inputs) == 0 &&
        detail::PhysicsWorld::SameNearby(world->FirstNearby(lo, hi, marks_.size()), body_, marks_)) {
        pos = last_.end;
        flags = last_.flags;
    } else {
        nearby_ = &world->GatherNearby(lo, hi);
        bool wasGrounded = grounded_;
        flags = Slide(*world, shape, motion, cosLimit, pos);
        last_ = {!nearby_->missed, wasGrounded, inputs, pos, flags};
        world->MarkNearby(body_, marks_, nearby_->used);
    }
    nearby_ = nullptr;
    flags_ = flags;
    grounded_ = HasFlag(flags, CollisionFlags::Below);
    velocity_ = Time::deltaTime > 0 ? (pos - start) / Time::deltaTime : Vector3{};
    t.SetPosition(pos - offset);
    world->SyncNow(*body_);
    return flags;
}

// The sweeps of one move from `pos`, which ends where the capsule stops.
CollisionFlags CharacterController::Slide(detail::PhysicsWorld& world, const btConvexShape& shape, Vector3 motion,
                                          float cosLimit, Vector3& pos) const {
    CollisionFlags flags = CollisionFlags::None;
    std::optional<Vector3> groundAt;  // where ground was last found under the axis

    // Moves `pos` by `along` as far as it goes, sliding; returns the flags of what it met.
    auto slide = [&](Vector3 along, bool stepUp) {
        CollisionFlags met = CollisionFlags::None;
        for (int i = 0; i < kSlides; ++i) {
            float len = along.magnitude();
            if (len < 1e-6f) break;
            detail::PhysicsWorld::SweepHit hit;
            if (!world.Sweep(shape, pos, pos + along, body_, hit, nearby_)) {
                pos += along;
                break;
            }
            Vector3 dir = along / len;
            float travel = std::max(0.0f, len * hit.fraction - kGap);
            pos += dir * travel;
            Vector3 rest = dir * (len - travel);
            Vector3 n = hit.normal;
            if (IsGround(world, shape, pos, n, cosLimit)) {
                groundAt = pos;
                met = met | CollisionFlags::Below;
                // Standing on walkable ground: the fall stops, the walk follows the slope.
                along = Vector3::ProjectOnPlane(Flat(rest), n);
            } else if (n.y < -0.5f) {
                met = met | CollisionFlags::Above;
                along = Vector3::ProjectOnPlane(rest, n);
                if (along.y > 0) along.y = 0;
            } else {
                met = met | CollisionFlags::Sides;
                if (stepUp && stepOffset > 0 && TryStep(world, shape, pos, Flat(rest), cosLimit)) {
                    met = met | CollisionFlags::Below;
                    break;
                }
                // A wall, a slope too steep or an edge: walk along it, never into or up it; a fall
                // slides down it and away, so an edge under the capsule tips it off.
                Vector3 wall = Flat(n).normalized();
                Vector3 walk = Flat(rest);
                if (Vector3::Dot(walk, wall) < 0) walk = Vector3::ProjectOnPlane(walk, wall);
                Vector3 fall{0, rest.y, 0};
                if (rest.y < 0 && n.y > 0) fall = Vector3::ProjectOnPlane(fall, n);
                along = walk + fall;
            }
        }
        return met;
    };

    bool wasGrounded = grounded_;
    Vector3 horizontal = Flat(motion);
    Vector3 vertical{0, motion.y, 0};
    flags = slide(horizontal + vertical, wasGrounded || motion.y <= 0);

    // Ground within the skin counts as standing on it.
    if (!HasFlag(flags, CollisionFlags::Below) && motion.y <= 0) {
        detail::PhysicsWorld::SweepHit hit;
        float probe = std::max(skinWidth, 2 * kGap);
        if (world.Sweep(shape, pos, pos + Vector3{0, -probe, 0}, body_, hit, nearby_) &&
            IsGround(world, shape, pos + Vector3{0, -probe * hit.fraction, 0}, hit.normal, cosLimit))
            flags = flags | CollisionFlags::Below;
    }

    // Walking on past an edge within this move leaves nothing under the axis.
    if (HasFlag(flags, CollisionFlags::Below) && groundAt != pos && !HasGroundUnder(world, shape, pos, cosLimit))
        flags = static_cast<CollisionFlags>(static_cast<int>(flags) & ~static_cast<int>(CollisionFlags::Below));
    return flags;
}

// Climbs a ledge no higher than stepOffset: up, across, down onto walkable ground.
bool CharacterController::TryStep(detail::PhysicsWorld& world, const btConvexShape& shape, Vector3& pos,
                                  Vector3 across, float cosLimit) const {
    if (across.sqrMagnitude() < 1e-10f) return false;
    detail::PhysicsWorld::SweepHit hit;
    Vector3 up{0, stepOffset, 0};
    Vector3 p = pos;
    if (world.Sweep(shape, p, p + up, body_, hit, nearby_)) return false;
    p += up;
    if (world.Sweep(shape, p, p + across, body_, hit, nearby_)) return false;
    p += across;
    Vector3 down{0, -(stepOffset + kGap * 2), 0};
    if (!world.Sweep(shape, p, p + down, body_, hit, nearby_)) return false;
    p += down * hit.fraction + Vector3{0, kGap, 0};
    if (!IsGround(world, shape, p, hit.normal, cosLimit)) return false;
    pos = p;
    return true;
}

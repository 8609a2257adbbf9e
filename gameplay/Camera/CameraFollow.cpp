#include "gameplay/Camera/CameraFollow.h"

#include <algorithm>
#include <cstdint>

#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"

REGISTER_COMPONENT(CameraFollow);

Event<> CameraFollow::OnSensitivityChanged;

namespace {
constexpr float kSnapPitch = 20;
constexpr float kDragScale = 0.02f;
// Below this the ray has no direction to speak of.
constexpr float kMinRayLength = 1e-5f;

// Lower bound first, then upper, so limits given upside down still give a defined pitch.
float ClampPitch(float value, float lo, float hi) {
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}
}  // namespace

void CameraFollow::Describe(Schema<CameraFollow>& s) {
    s.Field("Player", &CameraFollow::Player);
    s.Field("followSpeed", &CameraFollow::followSpeed);
    s.Field("distance", &CameraFollow::distance);
    s.Field("height", &CameraFollow::height);
    s.Field("rotationSpeed", &CameraFollow::rotationSpeed);
    s.Field("yMinLimit", &CameraFollow::yMinLimit);
    s.Field("yMaxLimit", &CameraFollow::yMaxLimit);
    s.Field("collisionLayer", &CameraFollow::collisionLayer);
    s.Field("x", &CameraFollow::x);
    s.Field("y", &CameraFollow::y);
}

void CameraFollow::DofireSensitivityChanged() {
    if (OnSensitivityChanged.HasHandlers()) OnSensitivityChanged.Raise();
}

void CameraFollow::ManualRotate(Vector2 delta) {
    x += rotationSpeed * delta.x * kDragScale;
    y = ClampPitch(y - rotationSpeed * delta.y * kDragScale, yMinLimit, yMaxLimit);
}

Vector3 CameraFollow::GoalFor(Quaternion orbit) const {
    return Player->position() - (orbit * Vector3::forward()) * distance + Vector3::up() * height;
}

// Only enabling snaps; a new target later is glided to.
void CameraFollow::OnEnable() {
    if (!Player) return;
    x = Player->eulerAngles().y;
    y = kSnapPitch;
    const Quaternion q = Quaternion::Euler(kSnapPitch, x, 0);
    transform().SetPositionAndRotation(GoalFor(q), q);
}

// Without a target the scene's own rotation is read back, so a pitch may lie outside the
// limits (an upward tilt reads as 350) until the first drag clamps it.
void CameraFollow::Start() {
    const Vector3 e = transform().eulerAngles();
    x = e.y;
    y = e.x;
}

void CameraFollow::LateUpdate() { UpdateCameraPosition(); }

void CameraFollow::UpdateCameraPosition() {
    if (!Player) return;
    // The orbit mostly stays from frame to frame: its rotation is worked out when it turns.
    if (!orbitSet_ || !SameBits(x, orbitYaw_) || !SameBits(y, orbitPitch_)) {
        orbit_ = Quaternion::Euler(y, x, 0);
        orbitYaw_ = x;
        orbitPitch_ = y;
        orbitSet_ = true;
    }
    const Quaternion q = orbit_;
    Vector3 goal = GoalFor(q);

    const Vector3 origin = Player->position();
    const Vector3 toGoal = goal - origin;
    const float length = toGoal.magnitude();
    if (length > kMinRayLength) {
        RaycastHit hit;
        if (Physics::Raycast(origin, toGoal / length, hit, length, collisionLayer)) goal = hit.point;
    }

    const float t = std::clamp(Time::deltaTime * followSpeed, 0.0f, 1.0f);
    if (t >= 1) {  // a blend of 1 can miss the goal by a rounding step
        transform().SetPositionAndRotation(goal, q);
        return;
    }
    transform().SetPosition(Vector3::Lerp(transform().position(), goal, t));
    transform().SetRotation(Quaternion::Slerp(transform().rotation(), q, t));
}

#pragma once
#include <cstdint>

#include "core/Event.h"
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/physics/LayerMask.h"

class Transform;

// The level's orbit camera: keeps a yaw and a pitch, sits behind and above the target late in
// every frame, stays in front of obstacles, and eases towards that goal.
class CameraFollow : public Behaviour {
public:
    Ref<Transform> Player;         // scene data: the follow target; while none, nothing moves
    float followSpeed = 5;         // fraction of the way per second of frame time
    float distance = 5;
    float height = 2;
    float rotationSpeed = 2;       // drag sensitivity
    float yMinLimit = 10;          // pitch bounds after a drag, degrees
    float yMaxLimit = 80;
    LayerMask collisionLayer{0};   // scene data: the layers that block the camera

    // Raised by the settings panel; the camera itself does not listen.
    static Event<> OnSensitivityChanged;
    static void DofireSensitivityChanged();

    static void Describe(Schema<CameraFollow>& s);

    // Turns the orbit by a drag delta in pixels; the pitch stays within the limits.
    void ManualRotate(Vector2 delta);

protected:
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void UpdateCameraPosition();
    Vector3 GoalFor(Quaternion orbit) const;

    float x = 0;   // yaw, degrees, unbounded
    float y = 20;  // pitch, degrees; positive looks down
    Quaternion orbit_{};  // Euler(y, x, 0) for the bits of x and y it was made of
    float orbitYaw_ = 0, orbitPitch_ = 0;
    bool orbitSet_ = false;
};

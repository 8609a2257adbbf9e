#pragma once
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

template <class T>
class Schema;
class Animator;
class AudioClip;
class AudioSource;
class CharacterController;
class InputHolder;
struct AnimationEvent;

// Walks, sprints, turns, jumps and falls the CharacterController on its object from the
// InputHolder on its object, relative to the yaw of the camera tagged "MainCamera".
// Switched off, it does nothing at all (no gravity either).
class ThirdPersonController : public Behaviour {
public:
    float MoveSpeed = 2.0f;              // units per second
    float SprintSpeed = 5.335f;
    float RotationSmoothTime = 0.12f;    // seconds to turn towards the move direction
    float Acceleration = 10;             // units per second, per second
    float JumpHeight = 1.2f;             // units
    float Gravity = -15;                 // units per second squared
    float TerminalVelocity = 50;         // fastest fall, units per second
    float FallTimeout = 0.15f;           // airborne this long before "FreeFall"
    bool Grounded = true;                // on ground after the last move
    bool analogMovement = true;          // a half-pushed stick walks at half speed
    // Ladders: while set, no gravity and no jumping; the climber moves the capsule himself.
    bool climbing = false;
    std::vector<Ref<AudioClip>> FootstepAudioClips;  // scene data
    Ref<AudioClip> LandingAudioClip;                 // scene data
    Ref<AudioSource> footstepSource;                 // scene data; empty: the one on this object
    float FootstepAudioVolume = 0.5f;

    static void Describe(Schema<ThirdPersonController>& s);

    // Animation events of the walk and land clips.
    void OnFootstep(AnimationEvent event);
    void OnLand(AnimationEvent event);
    float horizontalSpeed() const { return speed_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool Parts();
    float CameraYaw();
    float Vertical(InputHolder& input, float dt);
    void WriteAnimator(float motionSpeed);

    float _verticalVelocity = 0;
    float _rotationVelocity = 0;
    float speed_ = 0;
    float targetYaw_ = 0;
    // The walking direction of the yaw it was last worked out for (its bits); the yaw mostly stays.
    Vector3 direction_{};
    float directionYaw_ = 0;
    bool directionSet_ = false;
    float airborne_ = 0;  // seconds since leaving the ground
    bool jumping_ = false;  // from take-off until ground
    bool warned_ = false;
    Ref<CharacterController> cc_;
    Ref<InputHolder> input_;
    Ref<GameObject> camera_;
    Ref<Animator> animator_;
};

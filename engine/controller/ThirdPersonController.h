#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

template <class T>
class Schema;
class Animator;
class CharacterController;
class InputHolder;
struct AnimationEvent;

// A sound the controller asks for: a footstep one-shot on the player, or the landing clip
// at the capsule's centre.
struct ControllerSound {
    std::string clip;
    float volume = 1;
    bool atPoint = false;
    Vector3 point;
};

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
    std::vector<std::string> FootstepAudioClips;  // scene data
    std::string LandingAudioClip;                 // scene data
    float FootstepAudioVolume = 0.5f;

    // Plays what the controller asks for; empty: silent. The audio module fills it in.
    static inline std::function<void(ThirdPersonController&, const ControllerSound&)> playSound;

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
    float Vertical(InputHolder& input, float dt, bool& jumped);
    void WriteAnimator(float motionSpeed, bool jumped);

    float _verticalVelocity = 0;
    float _rotationVelocity = 0;
    float speed_ = 0;
    float targetYaw_ = 0;
    float airborne_ = 0;  // seconds since leaving the ground
    bool jumping_ = false;
    bool warned_ = false;
    Ref<CharacterController> cc_;
    Ref<InputHolder> input_;
    Ref<GameObject> camera_;
};

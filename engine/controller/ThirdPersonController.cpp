/*
 * Turns the InputHolder's state into one CharacterController move per frame. Update first works
 * out the vertical step from the ground state left by the previous move, then the horizontal speed
 * and heading, moves the capsule, and reads the new ground state for the animator and the next
 * frame. Footstep and landing sounds come separately, through the two animation event methods.
 */
#include "engine/controller/ThirdPersonController.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputHolder.h"
#include "engine/physics/CharacterController.h"

REGISTER_COMPONENT(ThirdPersonController);

namespace {
// Keeps the capsule pressed onto the ground so the sweep keeps reporting it.
constexpr float kGroundStick = -2;
// Events at or below this weight make no sound; exactly 0.5 is still silent.
constexpr float kEventWeight = 0.5f;
// Written every frame: looked up by id, no name is compared.
constexpr AnimatorParameterName kSpeed{"Speed"}, kMotionSpeed{"MotionSpeed"}, kGrounded{"Grounded"}, kJump{"Jump"},
    kFreeFall{"FreeFall"};
}  // namespace

void ThirdPersonController::Describe(Schema<ThirdPersonController>& s) {
    s.Field("MoveSpeed", &ThirdPersonController::MoveSpeed)
        .Field("SprintSpeed", &ThirdPersonController::SprintSpeed)
        .Field("RotationSmoothTime", &ThirdPersonController::RotationSmoothTime)
        .Field("Acceleration", &ThirdPersonController::Acceleration)
        .Field("JumpHeight", &ThirdPersonController::JumpHeight)
        .Field("Gravity", &ThirdPersonController::Gravity)
        .Field("TerminalVelocity", &ThirdPersonController::TerminalVelocity)
        .Field("FallTimeout", &ThirdPersonController::FallTimeout)
        .Field("Grounded", &ThirdPersonController::Grounded)
        .Field("analogMovement", &ThirdPersonController::analogMovement)
        .Field("climbing", &ThirdPersonController::climbing)
        .Field("FootstepAudioClips", &ThirdPersonController::FootstepAudioClips)
        .Field("LandingAudioClip", &ThirdPersonController::LandingAudioClip)
        .Field("footstepSource", &ThirdPersonController::footstepSource)
        .Field("FootstepAudioVolume", &ThirdPersonController::FootstepAudioVolume)
        .Field("_verticalVelocity", &ThirdPersonController::_verticalVelocity)
        .Field("_rotationVelocity", &ThirdPersonController::_rotationVelocity)
        .Method("OnFootstep", &ThirdPersonController::OnFootstep)
        .Method("OnLand", &ThirdPersonController::OnLand);
}

// Only the walking speed is reset; vertical velocity, heading and jump state carry over to the
// next enable.
void ThirdPersonController::OnDisable() {
    // Switched on again (after a knock-back, a death) it starts walking from rest.
    speed_ = 0;
}

// Looks up whichever part is not held yet, so components added later are picked up on a following
// frame. The error is logged once per component, not once per frame.
bool ThirdPersonController::Parts() {
    if (!cc_) cc_ = GetComponent<CharacterController>();
    if (!input_) input_ = GetComponent<InputHolder>();
    if (cc_ && input_) return true;
    if (!warned_)
        Debug::LogError(fmt::format("{}: needs a CharacterController and an InputHolder on its object; it stands still",
                                    DebugName()));
    warned_ = true;
    return false;
}

// The camera is searched for again only when the held one is gone or inactive. Without one the yaw
// is 0, so input follows the world axes.
float ThirdPersonController::CameraYaw() {
    if (!camera_ || !camera_->activeInHierarchy()) camera_ = GameObject::FindWithTag("MainCamera");
    return camera_ ? camera_->transform().eulerAngles().y : 0.0f;
}

// Updates the vertical velocity and returns the height change for this frame. Each branch ends
// with the jump press cleared, so no press outlives the frame that reads it.
float ThirdPersonController::Vertical(InputHolder& input, float dt) {
    if (climbing) {
        _verticalVelocity = 0;
        airborne_ = 0;
        jumping_ = false;
        input.jump = false;
        return 0;
    }
    if (Grounded) {
        airborne_ = 0;
        jumping_ = false;
        // Only downward speed is replaced; an upward speed is kept, so a take-off is not cancelled
        // if the ground is still reported.
        if (_verticalVelocity < 0) _verticalVelocity = kGroundStick;
        if (input.jump) {
            // Take-off speed that just reaches JumpHeight: with Gravity -15 and JumpHeight 1.2 it
            // is sqrt(36) = 6. The max keeps a positive Gravity from giving the root of a negative
            // number.
            _verticalVelocity = std::sqrt(std::max(0.0f, 2 * -Gravity * JumpHeight));
            input.jump = false;  // one jump per press
            jumping_ = true;
        }
    } else {
        airborne_ += dt;
        input.jump = false;  // a press in the air is not kept for the landing
    }
    // Constant acceleration over the frame: the mean of both speeds is exact.
    float v0 = _verticalVelocity;
    // Fall speed is capped, rising speed is not; fabs lets TerminalVelocity be given with either
    // sign. From 6 with Gravity -15 and dt 0.1, v1 is 4.5 and the step is 5.25 * 0.1 = 0.525 up.
    float v1 = std::max(v0 + Gravity * dt, -std::fabs(TerminalVelocity));
    _verticalVelocity = v1;
    return (v0 + v1) * 0.5f * dt;
}

void ThirdPersonController::Update() {
    if (!Parts()) return;
    InputHolder& input = *input_;
    float dt = Time::deltaTime;

    // Must run before the move below, because it relies on Grounded from the previous one.
    float dy = Vertical(input, dt);

    // Clamped so a diagonal (1, 1), of length about 1.41, is no faster than a straight push.
    float push = std::min(1.0f, input.move.magnitude());
    bool moving = push > 1e-4f;
    // With analogMovement a push of 0.5 at MoveSpeed 2 gives a target of 1 unit per second;
    // without it any push counts as full.
    float motionSpeed = moving ? (analogMovement ? push : 1.0f) : 0.0f;
    float target = moving ? (input.sprint ? SprintSpeed : MoveSpeed) * motionSpeed : 0.0f;
    // Speeds up and slows down at the same rate: at Acceleration 10, going from rest to 2 units
    // per second takes 0.2 s.
    speed_ = Mathf::MoveTowards(speed_, target, std::fabs(Acceleration) * dt);
    // Without input the target yaw stays as it was, so the character slows down along its last
    // heading.
    if (moving) {
        // x comes first in atan2 so that yaw is measured from forward: (0, 1) gives 0 degrees and
        // (1, 0) gives 90, before the camera's yaw is added.
        targetYaw_ = std::atan2(input.move.x, input.move.y) * Mathf::Rad2Deg + CameraYaw();
        float yaw = Mathf::SmoothDampAngle(transform().eulerAngles().y, targetYaw_, _rotationVelocity,
                                           RotationSmoothTime, dt);
        transform().SetRotation(Quaternion::Euler(0, yaw, 0));
    }
    // Movement follows the target yaw at once while the body turns smoothly after it. The flag is
    // needed because both yaws start at 0, and the zero vector would otherwise pass as already
    // computed.
    if (!directionSet_ || !SameBits(targetYaw_, directionYaw_)) {
        direction_ = Quaternion::Euler(0, targetYaw_, 0) * Vector3::forward();
        directionYaw_ = targetYaw_;
        directionSet_ = true;
    }
    // Called when standing still as well, since the vertical step and the ground check depend on
    // it.
    cc_->Move(direction_ * (speed_ * dt) + Vector3{0, dy, 0});
    Grounded = cc_->isGrounded();
    WriteAnimator(moving ? motionSpeed : 1.0f);
}

// Runs after the move, so the animator gets this frame's ground state. Update passes a motion
// speed of 1, not 0, when there is no input.
void ThirdPersonController::WriteAnimator(float motionSpeed) {
    // The object's first animator, kept while it lives: no search of the components per frame.
    if (!animator_) animator_ = GetComponent<Animator>();
    Animator* animator = animator_.TryGet();
    if (!animator) return;
    animator->SetFloat(kSpeed, speed_);
    animator->SetFloat(kMotionSpeed, motionSpeed);
    animator->SetBool(kGrounded, Grounded);
    animator->SetBool(kJump, jumping_);
    // Waiting out FallTimeout keeps brief losses of ground, such as small steps down, from
    // counting as a fall.
    animator->SetBool(kFreeFall, !Grounded && !climbing && airborne_ > FallTimeout);
}

void ThirdPersonController::OnFootstep(AnimationEvent event) {
    if (event.weight <= kEventWeight || FootstepAudioClips.empty()) return;
    int pick = Random::Range(0, static_cast<int>(FootstepAudioClips.size()));
    Ref<AudioSource> source = footstepSource ? footstepSource : Ref<AudioSource>(GetComponent<AudioSource>());
    source->PlayOneShot(FootstepAudioClips[static_cast<size_t>(pick)], FootstepAudioVolume);
}

// Plays from a temporary object at the capsule's centre in world space, or at this object's origin
// without a controller, so no AudioSource is needed here.
void ThirdPersonController::OnLand(AnimationEvent event) {
    if (event.weight <= kEventWeight || !LandingAudioClip) return;
    const CharacterController* cc = GetComponent<CharacterController>();
    Vector3 centre = transform().TransformPoint(cc ? cc->center : Vector3{});
    AudioSource::PlayClipAtPoint(LandingAudioClip, centre, FootstepAudioVolume);
}

#pragma once
#include <functional>
#include <type_traits>

#include "engine/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

class Object;
class Transform;

// Makes tweens. Every tween runs in the frame's tween step (after delayed calls, before
// LateUpdate), on scaled time unless SetUpdate(true); it starts at its first update after
// its delay and then takes its start value; with no ease set it uses OutQuad.
class Tween {
public:
    // Any value through a getter and a setter. T (from `end`): float, int, Vector2,
    // Vector3, Color or Quaternion. Name the target with SetTarget to kill it by target.
    template <class T>
    static Tweener To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
                      T end, float duration);

    // Transforms: the transform is the target.
    static Tweener Move(Transform& transform, Vector3 end, float duration, bool snapping = false);
    static Tweener LocalMove(Transform& transform, Vector3 end, float duration, bool snapping = false);
    // Rotations turn the shortest way to the end pose (Euler angles in degrees).
    static Tweener Rotate(Transform& transform, Vector3 endEuler, float duration);
    static Tweener Rotate(Transform& transform, Quaternion end, float duration);
    static Tweener LocalRotate(Transform& transform, Vector3 endEuler, float duration);
    static Tweener LocalRotate(Transform& transform, Quaternion end, float duration);
    static Tweener Scale(Transform& transform, Vector3 end, float duration);
    static Tweener Scale(Transform& transform, float end, float duration);
    static Tweener ScaleX(Transform& transform, float end, float duration);
    static Tweener ScaleY(Transform& transform, float end, float duration);
    static Tweener ScaleZ(Transform& transform, float end, float duration);

    // Anchored positions of UI elements, through getter and setter; `target` is the element.
    static Tweener AnchorPos(const Object& target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                             Vector2 end, float duration, bool snapping = false);
    static Tweener AnchorPosY(const Object& target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                              float endY, float duration, bool snapping = false);

    // Shakes swing `vibrato` times a second within `strength` of where they start (each new
    // swing turned up to `randomness` degrees from straight back), shrinking when `fadeOut`,
    // and end exactly where they started. Random draws come from the engine's Random.
    static Tweener ShakePosition(Transform& transform, float duration, float strength = 1, int vibrato = 10,
                                 float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tweener ShakeAnchorPos(const Object& target, std::function<Vector2()> get,
                                  std::function<void(Vector2)> set, float duration, float strength = 100,
                                  int vibrato = 10, float randomness = 90, bool snapping = false, bool fadeOut = true);
    // World position to `end` in a straight line, hopping `jumps` times `power` high on the
    // way. Like a sequence of hops it runs at an even pace unless an ease is set.
    static Tweener Jump(Transform& transform, Vector3 end, float power, int jumps, float duration,
                        bool snapping = false);

    static Sequence NewSequence();

    // Runs `callback` once `seconds` have passed; an `owner` that is destroyed first takes
    // the call with it.
    static Tweener DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = false,
                               const Object* owner = nullptr);

    // Stops every tween (and sequence) whose target is `target`, by default without
    // completing it; returns how many.
    static int Kill(const Object& target, bool complete = false);
    static void KillAll();
    static bool IsTweening(const Object& target);
};

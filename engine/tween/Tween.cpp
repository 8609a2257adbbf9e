/*
 * Builds tweens and hands them to the TweenSystem, which returns the id that each Tweener or
 * Sequence wraps. Values behind a getter and setter, rotations, shakes and jumps get a driver
 * object; position and whole-scale moves go to NewMove as a property and an end instead. Nothing
 * here reads a start value: a driver does that when its tween starts. Lambdas over a transform
 * hold a raw pointer, so the transform is also passed as the target, which ends the tween when it
 * is destroyed.
 */
#include "engine/tween/Tween.h"

#include "engine/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace {
// Common route for getter and setter tweens. A null `target` is allowed and leaves the tween
// without an object to be found or ended by.
template <class T>
Tweener Make(std::function<T()> get, std::function<void(T)> set, T end, float duration, const Object* target,
             bool snapping = false) {
    return Tweener(TweenSystem::Get().NewTweener(
        detail::MakeValueDriver<T>(std::move(get), std::move(set), end, snapping), duration, target, Ease::OutQuad));
}

Tweener OnTransform(std::unique_ptr<detail::TweenDriver> driver, float duration, Transform& t) {
    return Tweener(TweenSystem::Get().NewTweener(std::move(driver), duration, &t, Ease::OutQuad));
}

Tweener MoveOf(Transform& t, detail::TransformProperty property, Vector3 end, float duration, bool snapping) {
    return Tweener(TweenSystem::Get().NewMove(t, property, end, snapping, duration));
}

// One axis of the local scale.
Tweener ScaleAxis(Transform& t, float Vector3::*axis, float end, float duration) {
    Transform* p = &t;
    // Reads and writes go through a pointer to member, so one function serves all three axes.
    return Make<float>([p, axis] { return p->localScale().*axis; },
                       [p, axis](float v) {
                           // The whole scale is read again at each write and only one component
                           // replaced. Had it been captured once, ScaleX and ScaleY running
                           // together would undo each other's work.
                           Vector3 s = p->localScale();
                           s.*axis = v;
                           p->SetLocalScale(s);
                       },
                       end, duration, &t);
}
}  // namespace

// type_identity_t keeps the callables out of deduction, so T comes from `end` alone and plain
// lambdas convert to std::function.
template <class T>
Tweener Tween::To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
                  T end, float duration) {
    return Make<T>(std::move(get), std::move(set), end, duration, nullptr);
}
// The template's body is in this file, so each supported type needs a line here, and one for
// MakeValueDriver as well. An `end` of 1.0 deduces double, which has no line and fails to link;
// 1.0f works.
template Tweener Tween::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tweener Tween::To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tweener Tween::To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tweener Tween::To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tweener Tween::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tweener Tween::To<Quaternion>(std::function<Quaternion()>, std::function<void(Quaternion)>, Quaternion, float);

Tweener Tween::Move(Transform& t, Vector3 end, float duration, bool snapping) {
    return MoveOf(t, detail::TransformProperty::Position, end, duration, snapping);
}

Tweener Tween::LocalMove(Transform& t, Vector3 end, float duration, bool snapping) {
    return MoveOf(t, detail::TransformProperty::LocalPosition, end, duration, snapping);
}

Tweener Tween::Rotate(Transform& t, Vector3 endEuler, float duration) {
    // The angles become a pose before the tween is made, so the number of turns is lost: from 0,
    // an end of 350 turns 10 degrees back, and 360 shows no turn at all.
    return Rotate(t, Quaternion::Euler(endEuler), duration);
}

Tweener Tween::Rotate(Transform& t, Quaternion end, float duration) {
    // false picks the world rotation, true in LocalRotate the local one.
    return OnTransform(detail::MakeTransformDriver(t, false, end), duration, t);
}

Tweener Tween::LocalRotate(Transform& t, Vector3 endEuler, float duration) {
    return LocalRotate(t, Quaternion::Euler(endEuler), duration);
}

Tweener Tween::LocalRotate(Transform& t, Quaternion end, float duration) {
    return OnTransform(detail::MakeTransformDriver(t, true, end), duration, t);
}

Tweener Tween::Scale(Transform& t, Vector3 end, float duration) {
    // Takes the same path as the moves, with snapping off so that fractional sizes survive.
    return MoveOf(t, detail::TransformProperty::LocalScale, end, duration, false);
}

Tweener Tween::Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }
// The single-axis versions go through a getter and setter rather than NewMove, which takes a whole
// vector.
Tweener Tween::ScaleX(Transform& t, float end, float duration) { return ScaleAxis(t, &Vector3::x, end, duration); }
Tweener Tween::ScaleY(Transform& t, float end, float duration) { return ScaleAxis(t, &Vector3::y, end, duration); }
Tweener Tween::ScaleZ(Transform& t, float end, float duration) { return ScaleAxis(t, &Vector3::z, end, duration); }

Tweener Tween::AnchorPos(const Object& target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                         Vector2 end, float duration, bool snapping) {
    // `target` serves only to find and end the tween; the value itself moves through `get` and
    // `set`, so the caller must pass callables that belong to that element.
    return Make<Vector2>(std::move(get), std::move(set), end, duration, &target, snapping);
}

Tweener Tween::AnchorPosY(const Object& target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                          float endY, float duration, bool snapping) {
    // `get` is copied into both lambdas because the setter needs it too.
    return Make<float>([get] { return get().y; },
                       [get, set](float y) {
                           // Takes the current x along at each write, so something else may move x
                           // meanwhile. Snapping rounds only y, the one value this tween handles.
                           Vector2 v = get();
                           v.y = y;
                           set(v);
                       },
                       endY, duration, &target, snapping);
}

Tweener Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                             bool snapping, bool fadeOut) {
    Transform* p = &t;
    // Spelling out the std::function types names the Vector3 overload of MakeShake.
    auto driver = detail::MakeShake(std::function<Vector3()>([p] { return p->localPosition(); }),
                                    std::function<void(Vector3)>([p](Vector3 v) { p->SetLocalPosition(v); }),
                                    {duration, strength, vibrato, randomness, snapping, fadeOut});
    // `duration` goes to both sides: the driver counts its swings from it, the system times the
    // tween by it. With 0.5 s and a vibrato of 10 there are 5 segments: four swings and the way
    // back. OutQuad runs over them all, so early swings pass faster than late ones.
    return Tweener(TweenSystem::Get().NewTweener(std::move(driver), duration, &t, Ease::OutQuad));
}

Tweener Tween::ShakeAnchorPos(const Object& target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                              float duration, float strength, int vibrato, float randomness, bool snapping,
                              bool fadeOut) {
    // Same shake in two dimensions; the Vector2 callables select that overload.
    auto driver = detail::MakeShake(std::move(get), std::move(set),
                                    {duration, strength, vibrato, randomness, snapping, fadeOut});
    return Tweener(TweenSystem::Get().NewTweener(std::move(driver), duration, &target, Ease::OutQuad));
}

Tweener Tween::Jump(Transform& t, Vector3 end, float power, int jumps, float duration, bool snapping) {
    Transform* p = &t;
    // The driver adds the hop's height to world y on top of the straight line. With 2 jumps and a
    // power of 3, t = 0.25 is the middle of the first hop, 4 * 0.5 * 0.5 * 3 = 3 up, and t = 0.5
    // is back on the line.
    auto driver = detail::MakeJump([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, power,
                                   jumps, snapping);
    // Linear rather than the usual OutQuad, which would rush the first hops and drag out the last.
    return Tweener(TweenSystem::Get().NewTweener(std::move(driver), duration, &t, Ease::Linear));
}

Sequence Tween::NewSequence() { return Sequence(TweenSystem::Get().NewSequence()); }

Tweener Tween::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale, const Object* owner) {
    // The call comes back as a Tweener, so it can be killed through its handle like any tween.
    return Tweener(TweenSystem::Get().NewCall(seconds, std::move(callback), ignoreTimeScale, owner));
}

int Tween::Kill(const Object& target, bool complete) { return TweenSystem::Get().KillTarget(target, complete); }
void Tween::KillAll() { TweenSystem::Get().KillAll(); }
bool Tween::IsTweening(const Object& target) { return TweenSystem::Get().IsTweening(target); }

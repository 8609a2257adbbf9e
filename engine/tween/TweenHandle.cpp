/*
 * Carries each call on a handle to the running TweenSystem. A handle holds nothing but an id, and
 * the system is looked up anew on every call, so no pointer to it is kept between calls. The
 * detail functions stand between the TweenControls template and the system, which keeps
 * TweenSystem out of the public header.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSystem.h"

// Handles outlive tweens and engines: with no engine running every call does nothing.
namespace {
template <class F>
void WithSystem(F&& f) {
    // `f` runs before this returns, so callers can capture their arguments by reference.
    if (TweenSystem* s = TweenSystem::Current()) f(*s);
}
}  // namespace

bool TweenHandle::IsActive() const {
    TweenSystem* s = TweenSystem::Current();
    // Looks the system up itself because it needs a result; with none running, the tween counts as
    // inactive.
    return s && s->IsActive(id_);
}

void TweenHandle::Kill(bool complete) {
    WithSystem([&](TweenSystem& s) { s.Kill(id_, complete); });
}

namespace detail {
void SetTweenEase(uint64_t id, Ease ease) {
    WithSystem([&](TweenSystem& s) { s.SetEase(id, ease); });
}
void SetTweenDelay(uint64_t id, float seconds) {
    WithSystem([&](TweenSystem& s) { s.SetDelay(id, seconds); });
}
void SetTweenLoops(uint64_t id, int loops) {
    WithSystem([&](TweenSystem& s) { s.SetLoops(id, loops); });
}
void SetTweenUpdate(uint64_t id, bool ignoreTimeScale) {
    WithSystem([&](TweenSystem& s) { s.SetUpdate(id, ignoreTimeScale); });
}
void SetTweenTarget(uint64_t id, const Object& target) {
    WithSystem([&](TweenSystem& s) { s.SetTarget(id, target); });
}
void SetTweenOnUpdate(uint64_t id, std::function<void()> callback) {
    // The callback is moved on only if a system is there; otherwise it is dropped when this
    // returns.
    WithSystem([&](TweenSystem& s) { s.SetOnUpdate(id, std::move(callback)); });
}
void SetTweenOnComplete(uint64_t id, std::function<void()> callback) {
    WithSystem([&](TweenSystem& s) { s.SetOnComplete(id, std::move(callback)); });
}
}  // namespace detail

Sequence& Sequence::Append(const TweenHandle& tween) {
    // The place decides the position, so the time passed is just 0. The tween goes in by id.
    WithSystem([&](TweenSystem& s) { s.Add(id_, TweenSystem::Place::Append, 0, tween.id()); });
    return *this;
}
Sequence& Sequence::Join(const TweenHandle& tween) {
    // After appending A of 1 s and then B, a joined C starts at 1 s, together with B.
    WithSystem([&](TweenSystem& s) { s.Add(id_, TweenSystem::Place::Join, 0, tween.id()); });
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, const TweenHandle& tween) {
    // Here and in InsertCallback the caller's time goes along, with Place::At.
    WithSystem([&](TweenSystem& s) { s.Add(id_, TweenSystem::Place::At, atSeconds, tween.id()); });
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    WithSystem([&](TweenSystem& s) { s.AppendInterval(id_, seconds); });
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    WithSystem([&](TweenSystem& s) { s.AddCallback(id_, TweenSystem::Place::Append, 0, std::move(callback)); });
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    WithSystem([&](TweenSystem& s) { s.AddCallback(id_, TweenSystem::Place::At, atSeconds, std::move(callback)); });
    return *this;
}
float Sequence::Duration() const {
    TweenSystem* s = TweenSystem::Current();
    // 0 with no system running, the same answer as for an ended sequence.
    return s ? s->Duration(id_) : 0.0f;
}

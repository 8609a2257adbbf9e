#pragma once
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

class Object;

// A tween, sequence or delayed call by id, not by pointer: once it has ended (completed,
// killed, or its target destroyed) every call on the handle does nothing.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    uint64_t id() const { return id_; }
    // Waiting out its delay, running, or inside a sequence that is.
    bool IsActive() const;
    // Stops it; with `complete`, first writes its end values and runs its completion callback.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

protected:
    uint64_t id_ = 0;
};

namespace detail {
void SetTweenEase(uint64_t id, Ease ease);
void SetTweenDelay(uint64_t id, float seconds);
void SetTweenLoops(uint64_t id, int loops);
void SetTweenUpdate(uint64_t id, bool ignoreTimeScale);
void SetTweenTarget(uint64_t id, const Object& target);
void SetTweenOnUpdate(uint64_t id, std::function<void()> callback);
void SetTweenOnComplete(uint64_t id, std::function<void()> callback);
}  // namespace detail

// The fluent settings every tween shares; each returns the tween for chaining.
template <class Self>
class TweenControls : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetEase(Ease ease) { return Then(detail::SetTweenEase, ease); }
    // Seconds before it starts; it takes its start values only then.
    Self& SetDelay(float seconds) { return Then(detail::SetTweenDelay, seconds); }
    // How often it plays, each time from the beginning; -1: without end.
    Self& SetLoops(int loops) { return Then(detail::SetTweenLoops, loops); }
    // true: runs on real time, unaffected by Time::timeScale.
    Self& SetUpdate(bool ignoreTimeScale) { return Then(detail::SetTweenUpdate, ignoreTimeScale); }
    // The object that Tween::Kill(target) finds it by, and whose destruction ends it silently.
    Self& SetTarget(const Object& target) {
        detail::SetTweenTarget(id_, target);
        return static_cast<Self&>(*this);
    }
    // After each step's values are written.
    Self& OnUpdate(std::function<void()> callback) { return Then(detail::SetTweenOnUpdate, std::move(callback)); }
    // After the last step, which writes the exact end values.
    Self& OnComplete(std::function<void()> callback) {
        return Then(detail::SetTweenOnComplete, std::move(callback));
    }

private:
    template <class F, class A>
    Self& Then(F f, A&& a) {
        f(id_, std::forward<A>(a));
        return static_cast<Self&>(*this);
    }
};

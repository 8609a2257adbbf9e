#include "engine/Routine.h"

#include <stdexcept>

#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (h_) h_.destroy();
        h_ = other.h_;
        other.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    if (state && !state->error) state->error = std::current_exception();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.state && !p.state->error && p.parent) {
        p.state->leaf = p.parent;
        return p.parent;
    }
    if (p.state && !p.parent) p.state->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) {
    promise_type& p = h_.promise();
    p.parent = parent;
    p.state = parent.promise().state;
    if (p.state) p.state->leaf = h_;
    return h_;
}

namespace {
detail::RoutineState& StateOf(Routine::Handle h) {
    detail::RoutineState* s = h.promise().state;
    if (!s) throw std::logic_error("a routine waits outside StartRoutine");
    return *s;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    StateOf(h).Suspend(detail::RoutineState::Wait::Scaled, Time::ToMicros(seconds));
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    StateOf(h).Suspend(detail::RoutineState::Wait::Real, Time::ToMicros(seconds));
}
void NextFrame::await_suspend(Routine::Handle h) const { StateOf(h).Suspend(detail::RoutineState::Wait::Frame, 0); }
void WaitUntil::await_suspend(Routine::Handle h) const {
    detail::RoutineState& s = StateOf(h);
    s.Suspend(detail::RoutineState::Wait::Until, 0);
    s.until = condition;
}

void detail::RoutineState::Suspend(Wait kind, int64_t micros) {
    wait = kind;
    frame = Time::frameCount;
    until = nullptr;
    target = (kind == Wait::Real ? Time::unscaledTimeMicros : Time::timeMicros) + micros;
}

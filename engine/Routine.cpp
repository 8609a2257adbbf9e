/*
 * Supplies the coroutine side of routines: where frames are stored, how control passes between a
 * nested routine and its parent, and how a wait is recorded. A chain of nested routines shares the
 * one RoutineState set on its root's promise, and the state's leaf is the coroutine to resume
 * next. The wait types only write their condition into that state; the scheduler compares it with
 * the clock later.
 */
#include "engine/Routine.h"

#include <new>
#include <stdexcept>

#include "engine/RoutineScheduler.h"
#include "engine/Time.h"

namespace detail {
namespace {
constexpr std::size_t kFrameClass = 64;   // bytes: frames are kept by multiples of this
constexpr std::size_t kFrameClasses = 16;  // up to 1 KiB; bigger frames go to the heap
constexpr std::size_t kFramesKept = 256;   // per size: a burst's frames go back to the heap

struct FreeFrame {
    FreeFrame* next;
};
struct FramePool {
    FreeFrame* head = nullptr;
    std::size_t count = 0;
};
FramePool framePools[kFrameClasses];

// Rounds up to a zero-based class: 64 bytes give 0, 65 give 1, 1024 give 15, and 1025 give 16,
// which is past the pools.
std::size_t FrameClass(std::size_t size) { return (size + kFrameClass - 1) / kFrameClass - 1; }
}  // namespace

void* TakeRoutineFrame(std::size_t size) {
    std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    FramePool& pool = framePools[c];
    if (FreeFrame* f = pool.head) {
        pool.head = f->next;
        --pool.count;
        return f;
    }
    // Allocates the whole class size, not the requested one, so the frame can later serve any size
    // of its class.
    return ::operator new((c + 1) * kFrameClass);
}

void GiveRoutineFrame(void* frame, std::size_t size) noexcept {
    std::size_t c = FrameClass(size);
    if (c >= kFrameClasses || framePools[c].count >= kFramesKept) {
        ::operator delete(frame);
        return;
    }
    FramePool& pool = framePools[c];
    // The link lives in the returned frame itself, so keeping it allocates nothing.
    pool.head = ::new (frame) FreeFrame{pool.head};
    ++pool.count;
}
}  // namespace detail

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
    // After an error the parent is not resumed: control falls back to the scheduler's Run, which
    // stops the whole chain.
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
    // Later resumes must enter the nested routine, not the parent that is suspended here;
    // FinalAwaiter sets the leaf back.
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
    // Must follow Suspend, which clears until.
    s.until = condition;
}

void detail::RoutineState::Suspend(Wait kind, int64_t micros) {
    wait = kind;
    frame = Time::frameCount;
    until = nullptr;
    target = (kind == Wait::Real ? Time::unscaledTimeMicros : Time::timeMicros) + micros;
}

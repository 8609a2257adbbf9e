#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Time.h"

using detail::RoutineState;

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
    Sweep();
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    auto state = std::make_unique<RoutineState>();
    RoutineState& s = *state;
    s.id = nextId_++;
    s.owner = &owner;
    s.root = routine.Release();
    if (!s.root) return {};
    s.leaf = s.root;
    s.root.promise().state = &s;
    s.frame = Time::frameCount;
    routines_.push_back(std::move(state));
    Run(s);
    return {s.id};
}

void RoutineScheduler::Run(RoutineState& s) {
    ++running_;
    s.leaf.resume();
    --running_;
    if (s.error) {
        auto error = s.error;
        s.error = nullptr;
        s.stopped = true;
        Guarded(s.owner, "routine", [&] { std::rethrow_exception(error); });
    }
}

void RoutineScheduler::ResumeDue() {
    // Routines started while resuming wait at least until the next frame.
    for (size_t i = 0, n = routines_.size(); i < n; ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished || s.stopped || s.frame >= Time::frameCount) continue;
        bool due = false;
        switch (s.wait) {
            case RoutineState::Wait::Frame: due = true; break;
            case RoutineState::Wait::Scaled: due = Time::timeMicros >= s.target; break;
            case RoutineState::Wait::Real: due = Time::unscaledTimeMicros >= s.target; break;
            case RoutineState::Wait::Until: {
                Guarded(s.owner, "WaitUntil", [&] { due = !s.until || s.until(); });
                break;
            }
        }
        if (due) Run(s);
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& s : routines_)
        if (s->id == handle.id) s->stopped = true;
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& s : routines_)
        if (s->owner == &owner) s->stopped = true;
}

void RoutineScheduler::StopAllOn(const GameObject& object) {
    for (auto& s : routines_)
        if (&s->owner->gameObject() == &object) s->stopped = true;
}

void RoutineScheduler::StopEverything() {
    for (auto& s : routines_) s->stopped = true;
}

void RoutineScheduler::Sweep() {
    if (running_) return;
    auto ended = [](const std::unique_ptr<RoutineState>& s) { return s->finished || s->stopped; };
    for (auto& s : routines_)
        if (ended(s) && s->root) {
            // Destroying the root frees the nested routines it holds.
            Routine::Handle root = s->root;
            s->root = {};
            root.destroy();
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), ended), routines_.end());
}

size_t RoutineScheduler::ActiveCount() const {
    return std::count_if(routines_.begin(), routines_.end(),
                         [](const auto& s) { return !s->finished && !s->stopped; });
}

#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"

class Behaviour;
class GameObject;

namespace detail {
struct RoutineState {
    enum class Wait { Frame, Scaled, Real, Until };
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost running routine
    Wait wait = Wait::Frame;
    int64_t target = 0;      // microseconds of scaled or real time
    uint64_t frame = 0;      // the frame the wait began in
    std::function<bool()> until;
    bool finished = false;
    bool stopped = false;
    std::exception_ptr error;

    void Suspend(Wait kind, int64_t micros);
};
}  // namespace detail

// Runs the routines of all components, in the order they were started.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour& owner);
    void StopAllOn(const GameObject& object);
    void StopEverything();
    // Resumes every routine whose wait is over.
    void ResumeDue();
    // Frees the frames of ended and stopped routines.
    void Sweep();
    size_t ActiveCount() const;

private:
    void Run(detail::RoutineState& s);
    std::vector<std::unique_ptr<detail::RoutineState>> routines_;
    uint64_t nextId_ = 1;
    int running_ = 0;
};

#pragma once
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <vector>

#include "engine/Routine.h"

class Behaviour;
class GameObject;

namespace detail {
struct RoutineState {
    enum class Wait { Frame, Scaled, Real, Until };
    // What the frame's walk reads comes first.
    Wait wait = Wait::Frame;
    bool finished = false;
    bool stopped = false;
    bool linked = false;     // in its owner's list
    uint32_t serial = 0;     // 0: a free slot
    int64_t target = 0;      // microseconds of scaled or real time
    uint64_t frame = 0;      // the frame the wait began in
    Behaviour* owner = nullptr;
    RoutineState* prevOfOwner = nullptr;  // the owner's routines, linked through their states
    RoutineState* nextOfOwner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost running routine
    std::function<bool()> until;
    std::exception_ptr error;

    void Suspend(Wait kind, int64_t micros);
};
}  // namespace detail

// Runs the routines of all components, in the order they were started. Each component
// holds a list of its own, so stopping a component's or an object's routines costs what
// they hold, not what runs elsewhere.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle);
    void StopAll(Behaviour& owner);
    void StopAllOn(const GameObject& object);
    void StopEverything();
    // Resumes every routine whose wait is over.
    void ResumeDue();
    // Frees the frames of ended and stopped routines.
    void Sweep();
    size_t ActiveCount() const;

private:
    void Run(detail::RoutineState& s);
    detail::RoutineState* Find(RoutineHandle handle);
    void Unlink(detail::RoutineState& s);
    void Release(uint32_t slot);

    std::deque<detail::RoutineState> slots_;  // references stay valid while routines start
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;  // slots in use, in start order
    std::vector<uint32_t> ended_;  // Sweep's buffer, kept for the next one
    bool anyEnded_ = false;
    int running_ = 0;
};

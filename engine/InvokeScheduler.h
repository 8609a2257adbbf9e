#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class Behaviour;
struct MethodInfo;

namespace detail {
struct InvokeCall {
    int64_t due = 0;
    int64_t every = 0;  // 0: once
    uint64_t frame = 0;  // the frame it was made in
    bool done = true;   // fired (once), cancelled or a free slot; a done call is in no owner's list
    Behaviour* owner = nullptr;
    const MethodInfo* info = nullptr;
    InvokeCall* prevOfOwner = nullptr;  // the owner's pending calls, linked through the calls
    InvokeCall* nextOfOwner = nullptr;
};
}  // namespace detail

// Delayed and repeating calls of a component's name-callable methods, in scaled time.
// They survive disabling and deactivation and die with their component. Each component
// holds a list of its pending calls, so cancelling them costs what it holds.
class InvokeScheduler {
public:
    InvokeScheduler() = default;
    InvokeScheduler(const InvokeScheduler&) = delete;

    void Schedule(Behaviour& owner, const std::string& method, float first, float every);
    void Cancel(Behaviour& owner, const std::string& method);
    void CancelAll(Behaviour& owner);
    bool IsPending(const Behaviour& owner, const std::string& method) const;
    bool IsPending(const Behaviour& owner) const;
    // Fires the calls that are due, in the order they were made.
    void RunDue();

private:
    void End(detail::InvokeCall& c);

    std::deque<detail::InvokeCall> slots_;  // references stay valid while calls are made
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;  // slots in use, in the order made
    bool anyEnded_ = false;
};

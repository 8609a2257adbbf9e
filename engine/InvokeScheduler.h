#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Behaviour;
struct MethodInfo;

// Delayed and repeating calls of a component's name-callable methods, in scaled time.
// They survive disabling and deactivation and die with their component.
class InvokeScheduler {
public:
    void Schedule(Behaviour& owner, const std::string& method, float first, float every);
    void Cancel(const Behaviour& owner, const std::string& method);
    void CancelAll(const Behaviour& owner);
    bool IsPending(const Behaviour& owner, const std::string& method) const;
    bool IsPending(const Behaviour& owner) const;
    void RunDue();

private:
    struct Call {
        Behaviour* owner;
        std::string method;
        const MethodInfo* info;
        int64_t due;
        int64_t every;  // 0: once
        uint64_t frame;
        bool done;
    };
    std::vector<Call> calls_;
};

#pragma once
#include <stdexcept>
#include <string>

class CloudServicesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An asynchronous service operation that game code waits for, e.g. in a routine:
// `WaitUntil done{[task] { return task->IsCompleted(); }}; co_await done;` (named: GCC 12
// destroys a capturing lambda made inside the co_await expression twice).
class ServiceTask {
public:
    bool IsCompleted() const { return completed_; }
    bool IsFaulted() const { return faulted_; }
    const std::string& Error() const { return error_; }
    // Throws CloudServicesError with the failure's message, as the real call would.
    void ThrowIfFaulted() const {
        if (faulted_) throw CloudServicesError(error_);
    }

private:
    friend class RemoteConfigScript;
    bool completed_ = false;
    bool faulted_ = false;
    std::string error_;
};

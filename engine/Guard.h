#pragma once
#include <exception>

class Object;

// Every callback the engine makes runs in a guard: an escaping exception becomes one
// error line naming the component (or `who`) and the callback, and ends only that callback.
namespace detail {
void ReportCallbackFailure(const Object* who, const char* callback, std::exception_ptr error);
void ReportCallbackFailure(const char* who, const char* callback, std::exception_ptr error);
}  // namespace detail

template <class Who, class F>
bool Guarded(Who who, const char* callback, F&& f) noexcept {
    try {
        f();
        return true;
    } catch (...) {
        detail::ReportCallbackFailure(who, callback, std::current_exception());
        return false;
    }
}

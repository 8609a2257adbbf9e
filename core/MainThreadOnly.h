#pragma once

namespace detail {
// Off the main thread: one error line naming the call, and false.
bool EventCallOnMainThread(const char* call);

// The events' thread check: debug builds only; release builds trust the rule.
inline bool EventOnMainThread([[maybe_unused]] const char* call) {
#ifdef NDEBUG
    return true;
#else
    return EventCallOnMainThread(call);
#endif
}
}  // namespace detail

/*
 * Backs the debug-build thread check: callers go on only when this returns true, so a refused call
 * changes nothing.
 */
#include "core/MainThreadOnly.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/MainThread.h"

namespace detail {
bool EventCallOnMainThread(const char* call) {
    if (MainThread::IsMainThread()) return true;
    Debug::LogError(
        fmt::format("Event.{} called off the main thread: events are main-thread only; nothing done", call));
    return false;
}
}  // namespace detail

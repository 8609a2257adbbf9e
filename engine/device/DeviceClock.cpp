/*
 * Computes wall time as a settable start plus the engine's unscaled time; local time adds an
 * offset. With the default start, 90 seconds run and an offset of 120 minutes, UtcNow is 09:01:30
 * and Now 11:01:30.
 */
#include "engine/device/DeviceClock.h"

#include <stdexcept>

#include "engine/Time.h"

namespace {
struct ClockState {
    DateTime start = DeviceClock::DefaultStart();
    std::chrono::minutes offset{0};
};
ClockState& State() {
    static ClockState state;
    return state;
}
}  // namespace

DateTime DeviceClock::DefaultStart() { return DateTime::Civil(2024, 6, 1, 9, 0, 0); }

DateTime DeviceClock::UtcNow() { return State().start + std::chrono::microseconds{Time::unscaledTimeMicros}; }
DateTime DeviceClock::Now() { return UtcNow() + State().offset; }

void DeviceClock::SetUtcStart(DateTime utc) {
    // Adding to never gives never, so such a start would stop the clock and Move could not revive
    // it.
    if (utc.IsNever()) throw std::invalid_argument("DeviceClock: the clock cannot start at never");
    State().start = utc;
}

void DeviceClock::SetUtcOffset(std::chrono::minutes offset) { State().offset = offset; }
void DeviceClock::Move(std::chrono::microseconds by) { State().start = State().start + by; }
void DeviceClock::Reset() { State() = {}; }

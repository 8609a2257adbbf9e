#pragma once
#include <chrono>

#include "engine/device/DateTime.h"

// The device's wall clock, as UTC and as local date and time. It is the engine's stepped
// real clock read from a settable start, never the host's clock, so runs repeat. Each
// engine starts it at kDefaultStart with local time equal to UTC.
class DeviceClock {
public:
    DeviceClock() = delete;

    static DateTime UtcNow();  // the start plus the engine's real time
    static DateTime Now();     // local: UtcNow plus the offset

    // The UTC date and time at the engine's time 0. Throws std::invalid_argument for never.
    static void SetUtcStart(DateTime utc);
    // Local time minus UTC.
    static void SetUtcOffset(std::chrono::minutes offset);
    // Sets the clock on (or back, when negative), as a user changing the device's clock,
    // or a test that needs four hours gone without stepping them.
    static void Move(std::chrono::microseconds by);

    static DateTime DefaultStart();  // 2024-06-01 09:00:00 UTC
    static void Reset();
};

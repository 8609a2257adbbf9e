/*
 * Formats microseconds as a clock, with negatives as zero: 61234567 gives "[01:01.234] ".
 */
#include "app/LogTimes.h"

#include <fmt/format.h>

std::string TimePrefix(int64_t micros) {
    const int64_t millis = micros < 0 ? 0 : micros / 1000;
    return fmt::format("[{:02}:{:02}.{:03}] ", millis / 60000, millis / 1000 % 60, millis % 1000);
}

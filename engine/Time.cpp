/*
 * Converts seconds to whole microseconds, rounding to nearest: 0.0000016 gives 2.
 */
#include "engine/Time.h"

#include <cmath>

int64_t Time::ToMicros(double seconds) { return std::llround(seconds * 1e6); }

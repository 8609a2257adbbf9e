#pragma once
#include <cstdint>

// Frame time, written by the engine at the start of each frame. Time is kept in integer
// microseconds; the float values are derived from it.
class Time {
public:
    // Global, read each frame; the last write wins. Negative values count as 0.
    static inline float timeScale = 1.0f;

    static inline float deltaTime = 0;          // real delta x time scale, seconds
    static inline float unscaledDeltaTime = 0;  // seconds
    static inline double time = 0;              // scaled seconds since start
    static inline double unscaledTime = 0;      // real seconds since start
    static inline int64_t timeMicros = 0;
    static inline int64_t unscaledTimeMicros = 0;
    static inline uint64_t frameCount = 0;

    static int64_t ToMicros(double seconds);
};

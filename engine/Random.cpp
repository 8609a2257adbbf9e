/*
 * One generator state serves the whole program, and each draw goes through Next(), so the same
 * seed gives the same values only if the calls come in the same order.
 */
#include "engine/Random.h"

namespace {
// The two words must not both be 0, or Next() would return 0 forever.
uint64_t state[2] = {0x9E3779B97F4A7C15ull, 0xD1B54A32D192ED03ull};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(uint64_t seed) {
    // SplitMix advances seed through its reference, so the second word differs from the first.
    state[0] = SplitMix(seed);
    state[1] = SplitMix(seed);
}

uint64_t Random::Next() {  // xorshift128+
    uint64_t s1 = state[0];
    const uint64_t s0 = state[1];
    state[0] = s0;
    s1 ^= s1 << 23;
    state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return state[1] + s0;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // max is exclusive: Range(0, 3) gives 0, 1 or 2. The 64-bit difference can't overflow, even
    // across the full int range.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

// Uses the top 24 bits, which a float holds exactly; both 0 and 1 can come out.
float Random::value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Retrying points outside the circle keeps the spread even; about 79% of tries succeed.
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Here about 52% of tries succeed.
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

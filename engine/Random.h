#pragma once
#include <cstdint>

#include "engine/Math.h"

// The game's random source: seedable, the same sequence on every machine.
class Random {
public:
    static void InitState(uint64_t seed);
    // [min, max); min when the range is empty.
    static int Range(int min, int max);
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [0, 1].
    static float value();
    // A point inside the unit disc.
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();

private:
    static uint64_t Next();
};

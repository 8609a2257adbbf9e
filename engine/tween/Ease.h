#pragma once
#include <cstdint>

// How a tween's linear progress t in [0, 1] maps to the share of the way covered.
// Every curve gives 0 at 0 and exactly 1 at 1; Back overshoots by 1.70158.
enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
};

float EaseValue(Ease ease, float t);

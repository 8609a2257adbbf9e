/*
 * Turns a tween's linear progress into its eased share through a table of plain functions, indexed
 * by the enum's value. EaseValue settles both ends itself, so no curve has to land exactly on 0 or
 * 1.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
template <int N>
float InPow(float t) { return Pow(t, N); }
template <int N>
float OutPow(float t) { return 1 - Pow(1 - t, N); }
template <int N>
float InOutPow(float t) {
    // Two mirrored halves that meet at 0.5. For N = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
    // 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? Pow(2, N - 1) * Pow(t, N) : 1 - Pow(-2 * t + 2, N) / 2;
}

float Linear(float t) { return t; }
float InSine(float t) { return 1 - std::cos(t * kPi / 2); }
float OutSine(float t) { return std::sin(t * kPi / 2); }
float InOutSine(float t) { return -(std::cos(kPi * t) - 1) / 2; }
// The power alone would give 2^-10, about 0.001, at 0.
float InExpo(float t) { return t == 0 ? 0 : std::exp2(10 * t - 10); }
float OutExpo(float t) { return t == 1 ? 1 : 1 - std::exp2(-10 * t); }
float InOutExpo(float t) {
    if (t == 0 || t == 1) return t;
    return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
}
float InBack(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float OutBack(float t) {
    float u = t - 1;
    // Passes 1 and comes back: at t = 0.5, u is -0.5 and the result is about 1.088.
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
    return t < 0.5f ? (4 * t * t * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                    : ((2 * t - 2) * (2 * t - 2) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
}

using Curve = float (*)(float);
// In the order of the enum.
constexpr std::array<Curve, 19> kCurves = {
    Linear,     InSine,      OutSine,      InOutSine,   InPow<2>, OutPow<2>, InOutPow<2>,
    InPow<3>,   OutPow<3>,   InOutPow<3>,  InPow<4>,    OutPow<4>, InOutPow<4>, InExpo,
    OutExpo,    InOutExpo,   InBack,       OutBack,     InOutBack,
};
}  // namespace

float EaseValue(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    auto index = static_cast<size_t>(ease);
    // A value beyond the table falls back to linear.
    return index < kCurves.size() ? kCurves[index](t) : t;
}

/*
 * Compares EaseValue with hand-worked points on each listed curve, then checks both ends of that
 * curve. One table row is one sample, and a curve with two halves may have a row for each:
 * InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {
struct EaseCase {
    Ease ease;
    const char* name;
    float t;
    double expected;  // the curve's closed form at t
};
// Sine and cosine of 45 degrees, which the sine curves reach halfway: InSine at 0.5 is 1 -
// cos(45°).
const double kRootHalf = std::sqrt(0.5);
}  // namespace

TEST(Eases, MatchTheirClosedFormsAndRunFromZeroToExactlyOne) {
    const EaseCase cases[] = {
        {Ease::Linear, "Linear", 0.3f, 0.3},
        {Ease::InSine, "InSine", 0.5f, 1 - kRootHalf},
        {Ease::OutSine, "OutSine", 0.5f, kRootHalf},
        {Ease::InOutSine, "InOutSine", 0.25f, (1 - kRootHalf) / 2},
        {Ease::InQuad, "InQuad", 0.5f, 0.25},
        {Ease::OutQuad, "OutQuad", 0.25f, 0.4375},
        {Ease::InOutQuad, "InOutQuad", 0.25f, 0.125},
        {Ease::InOutQuad, "InOutQuad", 0.75f, 0.875},
        {Ease::InCubic, "InCubic", 0.5f, 0.125},
        {Ease::OutCubic, "OutCubic", 0.5f, 0.875},
        {Ease::InOutCubic, "InOutCubic", 0.25f, 0.0625},
        {Ease::InQuart, "InQuart", 0.5f, 0.0625},
        {Ease::OutQuart, "OutQuart", 0.5f, 0.9375},
        {Ease::InOutQuart, "InOutQuart", 0.75f, 0.96875},
        {Ease::InExpo, "InExpo", 0.5f, 0.03125},
        {Ease::OutExpo, "OutExpo", 0.5f, 0.96875},
        {Ease::InOutExpo, "InOutExpo", 0.25f, 0.015625},
        {Ease::InBack, "InBack", 0.5f, 2.70158 * 0.125 - 1.70158 * 0.25},
        {Ease::OutBack, "OutBack", 0.5f, 1 - 2.70158 * 0.125 + 1.70158 * 0.25},
        {Ease::InOutBack, "InOutBack", 0.25f, 0.25 * (3.5949095 * 0.5 - 2.5949095) / 2},
    };
    for (const EaseCase& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5) << c.name << " at " << c.t;
        // The ends are compared exactly, without the tolerance above. The bare formula 2^(10t -
        // 10) for InExpo would give about 0.001 at 0.
        EXPECT_EQ(EaseValue(c.ease, 0), 0.0f) << c.name;
        EXPECT_EQ(EaseValue(c.ease, 1), 1.0f) << c.name;
    }
}

/*
 * Checks vectors one component at a time against an absolute tolerance, so a single failure can
 * report several components.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/Math.h"

// Component-wise closeness of vectors, naming the case on failure.
inline void ExpectNear(Vector3 got, Vector3 want, const std::string& what = "", float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

inline void ExpectNear(Vector2 got, Vector2 want, const std::string& what = "", float tolerance = 1e-4f) {
    // With the default tolerance, 1.00005 matches 1 but 1.001 does not.
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

/*
 * Checks that the raycast counter goes up by one for each call, with or without a hit result, even
 * when the cast is refused.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/support/EngineFixture.h"

namespace {
class RaycastCount : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
};
}  // namespace

TEST_F(RaycastCount, EveryCastCountsWhateverItHitsOrRefuses) {
    // Only differences from this reading are compared, so casts counted earlier don't matter.
    const uint64_t before = Physics::RaycastCount();
    RaycastHit hit;
    Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10);
    Physics::Raycast({0, 0, 0}, {0, 0, 0}, 10);  // refused: no direction
    Physics::Raycast({0, 0, 0}, {1, 0, 0}, 0);   // refused: no length
    EXPECT_EQ(Physics::RaycastCount() - before, 3u);
    Frame(4);  // the engine itself casts nothing
    EXPECT_EQ(Physics::RaycastCount() - before, 3u);
}

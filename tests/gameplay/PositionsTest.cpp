/*
 * Checks that a slot marked filled turns empty once it has no child, but only at a check made
 * every five seconds, by stopping one frame before the check and then stepping onto it.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "gameplay/Positions.h"
#include "tests/support/EngineFixture.h"

namespace {
class Slots : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("scenes/Slots.json", R"({"objects": [
            {"id": "held", "components": [{"type": "Positions", "fields": {"state": 1}}]},
            {"id": "held/item", "parent": "held"},
            {"id": "bare", "components": [{"type": "Positions", "fields": {"state": 1}}]}
        ]})");
        ASSERT_TRUE(engine->LoadSceneNow("Slots"));
    }
    PositionState State(const char* id) { return engine->FindById(id)->GetComponent<Positions>()->state; }
};
}  // namespace

TEST_F(Slots, ASlotWithoutChildrenTurnsEmptyAtItsNextFiveSecondCheck) {
    // At 64 frames a second the check falls on frame 320, and 319 frames stop just short.
    Frame(5 * 64 - 1);
    EXPECT_EQ(State("bare"), PositionState::filled);
    Frame();
    EXPECT_EQ(State("bare"), PositionState::empty);
    EXPECT_EQ(State("held"), PositionState::filled);

    // The next check is again 320 frames on, so losing the child shows only then.
    engine->FindById("held/item")->transform().SetParent(nullptr);
    Frame(5 * 64 - 1);
    EXPECT_EQ(State("held"), PositionState::filled);
    Frame();
    EXPECT_EQ(State("held"), PositionState::empty);
}

/*
 * Checks a door that turns its leaf when a body enters the doorway and turns it back when one
 * leaves. The tests move the player or a dummy in and out, let part or all of the turn pass and
 * read the leaf's yaw, where 0 is closed and 90 open. The recorded sounds tell how often it
 * opened.
 */
#include <gtest/gtest.h>

#include "engine/Debug.h"
#include "engine/Transform.h"
#include "tests/gameplay/LevelSceneFixture.h"

namespace {
// A doorway with its leaf, and two bodies parked aside: the player and a dummy.
std::string DoorScene(bool withLeaf) {
    return std::string(R"({"objects": [
        {"id": "leaf"},
        {"id": "door", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
            {"type": "AudioSource", "fields": {"clip": "Clip", "playOnAwake": false}},
            {"type": "DoorAutoOpen", "fields": {)") + (withLeaf ? R"("door": "leaf", )" : "") +
           R"("openRotationEuler": [0, 90, 0]}}]},
        {"id": "player", "tag": "Player", "transform": {"position": [10, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]},
        {"id": "dummy", "tag": "DummyPlayer", "transform": {"position": [-10, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]}]})";
}

class Doors : public LevelSceneTest {
protected:
    float Yaw() { return Object("leaf").transform().eulerAngles().y; }
};
}  // namespace

TEST_F(Doors, ADoorLeftWhileOpeningTurnsBackFromWhereItIsAndOpensAgainOnANewEntry) {
    Load(DoorScene(true));
    Move("player", {0, 0, 0});
    EXPECT_EQ(Plays("door"), 1);
    // A quarter of a second lands in the middle of the turn, which the bounds below confirm.
    Seconds(0.25);
    float halfway = Yaw();
    EXPECT_GT(halfway, 30);
    EXPECT_LT(halfway, 90);

    Move("player", {10, 0, 0});
    Frame();
    EXPECT_LT(Yaw(), halfway);  // closing from where it was, not snapping open first
    // The new entry comes while the leaf is still closing, and 0.6 s is then enough to reach 90.
    Seconds(0.1);
    Move("player", {0, 0, 0});
    Seconds(0.6);
    EXPECT_NEAR(Yaw(), 90, 0.01f);
    EXPECT_EQ(Plays("door"), 2);  // only the openings sound
}

TEST_F(Doors, TheFirstOfTwoToLeaveClosesTheDoor) {
    Load(DoorScene(true));
    Move("player", {0, 0, 0});
    // The dummy has its own tag and stands beside the player, so two accepted bodies are inside
    // together.
    Move("dummy", {0, 0, 0.5f});
    Seconds(0.6);
    ASSERT_NEAR(Yaw(), 90, 0.01f);
    Move("dummy", {-10, 0, 0});
    Seconds(0.6);
    EXPECT_NEAR(Yaw(), 0, 0.01f);  // the player is still inside
}

TEST_F(Doors, WithoutItsLeafTheDoorSaysSoAndNeverMoves) {
    Load(DoorScene(false));
    EXPECT_TRUE(Debug::Contains("Assign the Door Transform!"));
    // Entering has to be harmless as well: no turn is started, so no opening sound is recorded.
    Move("player", {0, 0, 0});
    EXPECT_EQ(Plays("door"), 0);
}

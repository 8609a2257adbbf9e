/*
 * Checks two triggers that act on the player: a pad that changes the controller's speeds, and a
 * platform that carries the player along. The tests load a small scene, move the player's root
 * into the trigger and read the result from the controller, the transforms or the recorded sounds.
 * The "Player" tag sits on a child body, while the values and the parent that change belong to the
 * root.
 */
#include <gtest/gtest.h>

#include "engine/controller/ThirdPersonController.h"
#include "tests/gameplay/LevelSceneFixture.h"

namespace {
// A pad (with or without its shoes) and the player: a still controller whose body child is tagged.
std::string PadScene(float height, bool shoes) {
    // Without shoes the field is left out of the JSON altogether, so the pad's reference stays
    // unset. The "shoes" object itself is in the scene either way.
    return R"({"objects": [
        {"id": "shoes"}, {"id": "sparkle", "active": false},
        {"id": "pad", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
            {"type": "AudioSource", "fields": {"clip": "Clip", "playOnAwake": false}},
            {"type": "IncreasePlayerJump", "fields": {"jumpHeitht": )" + std::to_string(height) +
           (shoes ? R"(, "shoes": "shoes")" : "") + R"(, "particles": "sparkle", "source": "pad"}}]},
        {"id": "player", "transform": {"position": [10, 0, 0]}, "components": [
            {"type": "CharacterController"}, {"type": "InputHolder"},
            {"type": "ThirdPersonController", "enabled": false}]},
        {"id": "body", "parent": "player", "tag": "Player",
         "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]}]})";
}

struct PadCase {
    float height;
    bool shoes;
    float moveSpeed;  // what walking becomes
    bool usedUp;
    // Whether the particles come on and the sound plays; a high pad without shoes is used up with
    // neither.
    bool effect;
};
}  // namespace

class Boosters : public LevelSceneTest {};

TEST_F(Boosters, LowPadsSetWalkingAndStayHighOnesCopySprintAndGo) {
    const float sprint = ThirdPersonController{}.SprintSpeed;
    // Height 2 makes walking speed 2 and the pad stays; height 2.5 gives the sprint speed and uses
    // the pad up.
    for (PadCase c : {PadCase{2, true, 2, false, false}, {2.5f, true, sprint, true, true}, {2.5f, false, sprint, true, false}}) {
        Load(PadScene(c.height, c.shoes));
        auto& controller = Get<ThirdPersonController>("player");
        // A value that differs from the 2 expected of the low pad, so an untouched speed would
        // show.
        controller.MoveSpeed = 7;
        Move("player", {0, 0, 0});
        EXPECT_FLOAT_EQ(controller.JumpHeight, c.height) << c.height;
        EXPECT_FLOAT_EQ(controller.MoveSpeed, c.moveSpeed) << c.height;
        EXPECT_EQ(Active("sparkle"), c.effect) << c.height << c.shoes;
        EXPECT_EQ(Plays("pad"), c.effect ? 1 : 0) << c.height << c.shoes;
        // Checking at 1.9 s and again at about 2.1 s brackets the moment a used pad disappears.
        Seconds(1.9);
        EXPECT_TRUE(Active("pad"));
        Seconds(0.2);
        EXPECT_EQ(Active("pad"), !c.usedUp) << c.height << c.shoes;
    }
}

class Platforms : public LevelSceneTest {};

TEST_F(Platforms, ThePlayerRidesWhileOnAndIsTopLevelAgainWhenOff) {
    Load(R"({"objects": [
        {"id": "platform", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}}, {"type": "onTriggerMakeChild"}]},
        {"id": "player", "transform": {"position": [10, 0, 0]}, "components": [
            {"type": "CharacterController"}, {"type": "InputHolder"}, {"type": "ThirdPersonController", "enabled": false}]},
        {"id": "body", "parent": "player", "tag": "Player",
         "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]}]})");
    Transform& player = Object("player").transform();
    Move("player", {0.5f, 0, 0});
    ASSERT_EQ(player.parent(), &Object("platform").transform());
    EXPECT_FLOAT_EQ(player.position().x, 0.5f);  // the world pose is kept
    // Only the platform is moved here, so the player's new z of 1 can only come from being its
    // child.
    Object("platform").transform().SetPosition({0, 0, 1});
    Frame();
    EXPECT_FLOAT_EQ(player.position().z, 1);
    Move("player", {10, 0, 1});
    EXPECT_EQ(player.parent(), nullptr);
    EXPECT_FLOAT_EQ(player.position().x, 10);
}

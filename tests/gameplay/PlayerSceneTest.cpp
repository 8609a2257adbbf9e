/*
 * Loads a whole level from JSON, with the player's settings written out in the scene, and checks
 * that those settings take effect. It then kills the player through an enemy trigger and follows
 * the timed steps after the death: the fade, the load request and the move to the start point. The
 * order matters: the choice of model is stored before the scene loads, and a frame runs before
 * anything is read back.
 */
#include <gtest/gtest.h>

#include "tests/gameplay/PlayerFixture.h"

namespace {
// The player as the level scene wires it, with its settings overridden.
constexpr const char* kLevel = R"({"objects": [
  {"id": "floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
  {"id": "cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"id": "cam.player", "active": false},
  {"id": "fade", "active": false},
  {"id": "bar", "components": [{"type": "Slider", "fields": {"maxValue": 5, "value": 4}}]},
  {"id": "button.attack", "components": [{"type": "Button"}]},
  {"id": "start", "transform": {"position": [2, 0, 2]}},
  {"id": "sounds", "components": [{"type": "AudioSource", "id": "snd.slap", "fields": {"clip": "Clip", "playOnAwake": false}},
                                  {"type": "AudioSource", "id": "snd.die", "fields": {"clip": "Clip", "playOnAwake": false}},
                                  {"type": "AudioSource", "id": "snd.skin", "fields": {"clip": "Clip", "playOnAwake": false}},
                                  {"type": "AudioSource", "id": "snd.attack", "fields": {"clip": "Clip", "playOnAwake": false}},
                                  {"type": "ParticleSystem", "id": "fx.blood", "fields": {"playOnAwake": false}},
                                  {"type": "ParticleSystem", "id": "fx.skin", "fields": {"playOnAwake": false}}]},
  {"id": "spikes", "tag": "Enemy", "transform": {"position": [0, 1, 0]},
   "components": [{"type": "BoxCollider", "enabled": false, "fields": {"isTrigger": true, "size": [0.3, 0.3, 0.3]}}]},
  {"id": "player", "tag": "Player", "components": [
    {"type": "CharacterController"}, {"type": "InputHolder"},
    {"type": "Animator", "fields": {"controller": "Player"}},
    {"type": "ThirdPersonController"},
    {"type": "PlayerManager", "fields": {
      "PlayerMesh": ["model.boy", "model.girl"], "playerAvatar": ["Boy", "Girl"], "startpos": "start",
      "playerAnimator": "player", "controller": "player", "colider": "player.body", "playerHealth": "bar",
      "fadePanle": "fade", "mainCamera": "cam", "slap": "snd.slap", "die": "snd.die",
      "bloodParticles": "fx.blood", "changeSkin": "fx.skin", "skinChange": "snd.skin", "CurrentMemeRot": null,
      "attackButton": "button.attack", "weaponCollider": ["weapon"], "attackSound": "snd.attack",
      "MainCamera": "cam", "PlayerCam": "cam.player",
      "playerTotalHealth": 4, "stunDuration": 3.5, "climbSpeed": 2}}]},
  {"id": "model.boy", "parent": "player"},
  {"id": "model.girl", "parent": "player"},
  {"id": "player.body", "parent": "player", "components": [{"type": "CapsuleCollider", "fields": {"center": [0, 1, 0]}}]},
  {"id": "weapon", "parent": "player", "tag": "playerBat",
   "components": [{"type": "BoxCollider", "enabled": false, "fields": {"isTrigger": true}}]}]})";
}  // namespace

TEST_F(PlayerTest, TheLevelSceneSetsEveryPlayerField) {
    // Drops whatever engine the fixture holds, so that the assets below are written for a fresh
    // one.
    engine.reset();
    StartEngine();
    WriteAsset("animators/Player.json", player_test::kAnimator);
    WriteAsset("avatars.json", R"({"Boy": {}, "Girl": {}})");
    WriteAsset("audioclips.json", R"({"Clip": {"length": 0.25}})");
    WriteAsset("scenes/Level.json", kLevel);
    // Chooses model.girl, entry 1 of PlayerMesh counting from 0. It is a static and has to be set
    // before the scene starts.
    GoToGamePlay::playerNo = 1;
    ASSERT_TRUE(engine->LoadSceneNow("Level"));
    Frame();
    auto& p = *engine->FindById("player")->GetComponent<PlayerManager>();
    EXPECT_TRUE(engine->FindById("model.girl")->activeSelf());
    EXPECT_FALSE(engine->FindById("model.boy")->activeSelf());
    auto& bar = *engine->FindById("bar")->GetComponent<Slider>();
    // The bar came from the scene with a maximum of 5; playerTotalHealth 4 has replaced it.
    EXPECT_EQ(bar.maxValue(), 4);
    EXPECT_EQ(bar.value(), 4);
    EXPECT_EQ(p.currentHealth(), 4);

    // The spikes sit at height 1, inside the player's capsule, and were loaded disabled so that
    // the checks above ran on a living player. One frame of contact is enough to die.
    engine->FindById("spikes")->GetComponent<BoxCollider>()->SetEnabled(true);
    Frame();
    ASSERT_EQ(hub.raised, std::vector<std::string>{"died"});
    Seconds(0.45);
    EXPECT_FALSE(engine->FindById("fade")->activeSelf());  // stunDuration 3.5: half a second later
    // 0.45 + 0.1 = 0.55 s, just past the half second.
    Seconds(0.1);
    EXPECT_TRUE(engine->FindById("fade")->activeSelf());
    // 3.55 s after the death, so the whole stunDuration of 3.5 has passed.
    Seconds(3);
    EXPECT_EQ(hub.raised, (std::vector<std::string>{"died", "load GamePlay"}));
    // The player died at the origin, so x 2 comes from the object named in startpos.
    EXPECT_EQ(p.transform().position().x, 2);
}

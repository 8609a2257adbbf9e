/*
 * Drives a third-person character through its input holder, frame by frame, and checks what comes
 * out: its position, its facing, the animator's parameters and the sounds played. Input set on the
 * holder is taken up by the next frame, so tests write the input, run frames and then read. The
 * table tests rebuild engine and player for each row, which keeps speed, fall and jump state from
 * leaking into the next one. Most tests have no floor: they switch gravity off, or use the fall
 * itself as the thing to measure.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioJournal.h"
#include "engine/audio/AudioSource.h"
#include "engine/controller/ThirdPersonController.h"
#include "engine/input/InputHolder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace {
// Tests read these parameters by name. The one state has no keys, so the clip moves nothing and
// the player's position is the controller's work.
constexpr const char* kPlayerAnimator = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "MotionSpeed", "type": "float"},
                 {"name": "Grounded", "type": "bool", "default": true}, {"name": "Jump", "type": "bool"},
                 {"name": "FreeFall", "type": "bool"}],
  "states": [{"name": "Locomotion", "length": 1, "loop": true}]})";

// A player with capsule, input holder, animator and controller, and a main camera turned to `cameraYaw`.
class Controllers : public EngineTest {
protected:
    void SetUp() override { Build(); }
    // A fresh engine and player: one per row of a table.
    void Build() {
        // The old engine goes before the new one starts. The fixture's pointers are set again
        // below, but a pointer or reference a test took before calling this is left dangling.
        engine.reset();
        StartEngine();
        WriteAsset("animators/Player.json", kPlayerAnimator);
        GameObject& cam = GameObject::Create("Camera");
        cam.tag = "MainCamera";
        camera = &cam.transform();
        GameObject& p = GameObject::Create("Player");
        p.AddComponent<CharacterController>();
        input = &p.AddComponent<InputHolder>();
        animator = &p.AddComponent<Animator>();
        animator->controller = engine->GetAssets().Get<AnimatorController>("Player");
        controller = &p.AddComponent<ThirdPersonController>();
        player = &p.transform();
    }
    // A floor 10 units wide along x (from -5 to 5), its top at y = 0.
    void Floor() {
        GameObject& f = GameObject::Create("Floor");
        f.transform().SetPosition({0, -0.5f, 0});
        f.AddComponent<BoxCollider>().size = {10, 1, 100};
    }
    // Walking tests need no floor: without gravity the capsule keeps its height.
    void NoGravity() { controller->Gravity = 0; }
    // Gives the displacement over the given frames. At 64 frames a second, `Travelled(64)` is also
    // the mean velocity in units per second, which is how it is compared with speeds.
    Vector3 Travelled(int frames) {
        Vector3 from = player->position();
        Frame(frames);
        return player->position() - from;
    }

    Transform* camera = nullptr;
    Transform* player = nullptr;
    InputHolder* input = nullptr;
    Animator* animator = nullptr;
    ThirdPersonController* controller = nullptr;
};

}  // namespace

TEST_F(Controllers, WalksAndTurnsRelativeToTheCameraYaw) {
    struct Case { float cameraYaw; Vector2 move; Vector3 direction; };
    // Directions are on the ground plane, with yaw turning +z towards +x. At yaw 90 the camera
    // looks along +x and its left is +z, so the push (-1, 0) must walk the player to +z.
    for (Case c : {Case{0, {0, 1}, {0, 0, 1}}, {0, {1, 0}, {1, 0, 0}}, {90, {0, 1}, {1, 0, 0}},
                   {90, {-1, 0}, {0, 0, 1}}, {180, {0, 1}, {0, 0, -1}}, {270, {0, -1}, {1, 0, 0}}}) {
        std::string what = fmt::format("camera {} move ({}, {})", c.cameraYaw, c.move.x, c.move.y);
        Build();
        NoGravity();
        camera->SetEulerAngles({20, c.cameraYaw, 0});  // pitch does not matter
        input->move = c.move;
        Frame(64);  // up to speed and turned
        ExpectNear(Travelled(64), c.direction * controller->MoveSpeed, what, 1e-3f);
        ExpectNear(player->forward(), c.direction, what, 1e-3f);
    }
}

TEST_F(Controllers, SpeedFollowsSprintAndStickPush) {
    struct Case { Vector2 move; bool sprint; bool analog; float speed; };
    // A full push walks at 2 and sprints at 5.335. An analog half push halves the walk to 1, while
    // without analog its size is ignored. A push of 3 counts as 1, and sprint without a push stays
    // at 0.
    for (Case c : {Case{{0, 1}, false, true, 2.0f}, {{0, 1}, true, true, 5.335f}, {{0, 0.5f}, false, true, 1.0f},
                   {{0, 0.5f}, true, false, 5.335f}, {{0, 3}, false, true, 2.0f}, {{0, 0}, true, true, 0}}) {
        Build();
        NoGravity();
        controller->analogMovement = c.analog;
        input->move = c.move;
        input->sprint = c.sprint;
        // The first second is left out of the measurement, as the speed is still climbing then;
        // the second one runs at a steady speed.
        Frame(64);
        EXPECT_NEAR(Travelled(64).magnitude(), c.speed, 1e-3f) << c.move.y << " " << c.sprint << " " << c.analog;
        EXPECT_NEAR(animator->GetFloat("Speed"), c.speed, 1e-4f);
    }
}

TEST_F(Controllers, AJumpRisesToItsHeight) {
    for (float height : {1.2f, 5.0f, 10.0f, 0.0f, -1.0f}) {
        Build();
        controller->JumpHeight = height;
        input->jump = true;
        float top = 0;
        // 256 frames are 4 s. If a 1.2 jump peaks after 0.4 s, one of 10 peaks after 0.4 * sqrt(10
        // / 1.2), about 1.15 s, so each peak falls within the loop.
        for (int i = 0; i < 256; ++i) {
            Frame();
            top = std::max(top, player->position().y);
        }
        // With no floor the player drops below its start, but `top` begins at 0, so heights of 0
        // and -1 both have to give no rise at all.
        EXPECT_NEAR(top, std::max(height, 0.0f), 2e-3f) << height;
        EXPECT_FALSE(input->jump);  // one take-off per press
    }
}

TEST_F(Controllers, AnimatorParametersFollowTheMotion) {
    input->move = {0, 1};
    input->jump = true;
    // One frame is enough for take-off to set Jump and clear Grounded. FreeFall has to wait for
    // the fall timeout, so it is still off here.
    Frame();
    EXPECT_TRUE(animator->GetBool("Jump"));
    EXPECT_FALSE(animator->GetBool("Grounded"));
    EXPECT_FALSE(animator->GetBool("FreeFall"));
    EXPECT_EQ(animator->GetFloat("MotionSpeed"), 1);
    Frame(10);  // 11/64 s in the air: past the fall timeout
    EXPECT_TRUE(animator->GetBool("FreeFall"));
    EXPECT_GT(animator->GetFloat("Speed"), 0);

    input->move = {0, 0.25f};
    Frame();
    // MotionSpeed takes the size of the push within one frame, without easing, hence the exact
    // comparison.
    EXPECT_EQ(animator->GetFloat("MotionSpeed"), 0.25f);
}

TEST_F(Controllers, AnAnimatorAddedInPlaceOfADestroyedOneIsWritten) {
    input->move = {0, 1};
    Frame();
    Destroy(*animator);
    // This frame runs the controller with no animator in place. The one added next has to be
    // picked up by the same controller, and from here on the fixture's `animator` must not be
    // used.
    Frame();
    Animator& again = player->gameObject().AddComponent<Animator>();
    again.controller = engine->GetAssets().Get<AnimatorController>("Player");
    Frame();
    EXPECT_GT(again.GetFloat("Speed"), 0);
}

TEST_F(Controllers, MotionStateIsClearedByName) {
    input->jump = true;
    Frame(4);  // rising
    EXPECT_TRUE(SetFieldByName(*controller, "_verticalVelocity", 0.0));
    EXPECT_TRUE(SetFieldByName(*controller, "_rotationVelocity", 0.0));
    // Read after the clearing, so a single frame tells: a rise that survived would put the player
    // above this height.
    float y = player->position().y;
    Frame();
    EXPECT_LT(player->position().y, y);  // the rise is cancelled: it only falls now
    // The two fields above can be reached by name, but this one can't: its lookup gives null.
    EXPECT_EQ(controller->Info()->FindField("_moveInput"), nullptr);
}

TEST_F(Controllers, SwitchedOffOrClimbingItAppliesNoGravity) {
    struct Case { bool enabled; bool climbing; bool jump; };
    for (Case c : {Case{false, false, false}, {false, false, true}, {true, true, false}, {true, true, true}}) {
        Build();
        controller->SetEnabled(c.enabled);
        controller->climbing = c.climbing;
        input->jump = c.jump;
        Frame(32);
        // There is no floor to hold the player up, so half a second of gravity, or a jump, would
        // change y. The comparison can be exact because nothing may move it.
        EXPECT_EQ(player->position().y, 0) << c.enabled << " " << c.climbing << " " << c.jump;
    }
}

TEST_F(Controllers, FootstepsAndLandingPlayOnlyForWeightyEvents) {
    WriteAsset("audioclips.json", R"({"step": {"length": 0.2}, "land": {"length": 0.5}})");
    GameObject& p = player->gameObject();
    AudioSource& feet = p.AddComponent<AudioSource>();
    feet.playOnAwake = false;
    controller->FootstepAudioClips = {engine->GetAssets().Get<AudioClip>("step")};
    controller->LandingAudioClip = engine->GetAssets().Get<AudioClip>("land");
    // Off the origin, so the landing sound's position shows that it was taken from the player.
    player->SetPosition({3, 0, 0});
    // Only a weight above 0.5 is heard: 0.4 and 0.5 itself stay silent, and 0.75 plays one
    // footstep and one landing, which makes the two entries below.
    for (float weight : {0.4f, 0.5f, 0.75f}) {
        CallMethodByName(*controller, "OnFootstep", Json{{"weight", weight}});
        CallMethodByName(*controller, "OnLand", Json{{"weight", weight}});
    }
    const std::vector<SoundPlay>& plays = AudioJournal::Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "step");
    EXPECT_EQ(plays[0].source, "Player");
    EXPECT_EQ(plays[0].volume, 0.5f);
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_EQ(plays[1].clip, "land");
    // The footstep comes from the player's own source, the landing from a separate object placed
    // at the capsule's centre, 1 above the player's position.
    GameObject* landing = GameObject::Find("One shot audio");
    ASSERT_NE(landing, nullptr);
    ExpectNear(landing->transform().position(), {3, 1, 0}, "capsule centre", 1e-5f);
}

TEST_F(Controllers, GroundedWhileOnTheFloorUntilItWalksOffTheEdge) {
    Floor();
    Frame(8);
    EXPECT_TRUE(controller->Grounded);
    EXPECT_TRUE(animator->GetBool("Grounded"));
    EXPECT_NEAR(player->position().y, 0, 0.1f);

    input->jump = true;
    Frame(4);
    EXPECT_FALSE(controller->Grounded);
    EXPECT_TRUE(animator->GetBool("Jump"));
    Frame(64);  // a 1.2 jump lasts 0.8 s
    EXPECT_TRUE(controller->Grounded);
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_NEAR(player->position().y, 0, 0.1f);

    camera->SetEulerAngles({0, 90, 0});
    input->move = {0, 1};  // along +x, over the edge at x = 5
    // At speed 2 the player covers at most 4 units in these 2 s, still short of the edge at 5. Two
    // more seconds take it to about 8, well past it.
    Frame(64 * 2);
    EXPECT_TRUE(controller->Grounded);
    Frame(64 * 2);
    EXPECT_FALSE(controller->Grounded);
    EXPECT_TRUE(animator->GetBool("FreeFall"));
    // FreeFall without Jump tells walking off an edge from the take-off tested above.
    EXPECT_FALSE(animator->GetBool("Jump"));
    EXPECT_LT(player->position().y, -1);
}

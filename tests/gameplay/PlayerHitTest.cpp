/*
 * Checks what a bat hit does to the player: the loss of health with its effects, the knock-back,
 * the stagger with the ragdoll, and the return to control. Strike begins the contact, and the
 * waits after it are measured against two spans that start there, 0.5 s for the knock-back and 2.5
 * s for the stagger. Tests that run through a table rebuild the scene for each case, because a
 * stunned or wounded player would change the next result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Schema.h"
#include "engine/tween/Tween.h"
#include "tests/gameplay/PlayerFixture.h"
#include "tests/support/ExpectNear.h"

namespace {
}  // namespace

TEST_F(PlayerTest, OnlyANormalPlayerIsHurtByABat) {
    struct Case { const char* state; int health; int slaps; bool shaken; };
    // health and slaps are totals for the case: the staggered player already lost 1 to the first
    // hit, so 4 and 1 mean that the second did nothing.
    for (Case c : {Case{"normal", 4, 1, true}, {"staggered", 4, 1, false}, {"dying", 5, 0, false}}) {
        Build();
        if (std::string(c.state) == "staggered") Strike();
        if (std::string(c.state) == "dying") Kill();
        Seconds(0.75);  // the camera shake of an earlier hit is over
        Vector3 cameraAt = camera->transform().position();
        float barBefore = health->value();
        Strike();
        EXPECT_EQ(player->currentHealth(), c.health) << c.state;
        EXPECT_EQ(Plays("Slap"), c.slaps) << c.state;
        EXPECT_EQ(player->bloodParticles->playCount(), c.slaps) << c.state;
        EXPECT_EQ(Tween::IsTweening(camera->transform()), c.shaken) << c.state;
        Frame(9);  // half way through the bar's 0.3 s tween
        if (c.shaken) {
            EXPECT_LT(health->value(), barBefore) << c.state;
            EXPECT_GT(health->value(), static_cast<float>(c.health)) << c.state;
        }
        Seconds(0.75);
        EXPECT_FLOAT_EQ(health->value(), static_cast<float>(c.health)) << c.state;
        EXPECT_EQ(camera->transform().position().z, cameraAt.z) << c.state;
    }
}

TEST_F(PlayerTest, AStaggerLastsTwoAndAHalfSecondsWithTheRagdollOn) {
    Strike();
    EXPECT_TRUE(player->stunned());
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(limbs[0]->isKinematic);  // the shown model's limb hangs loose
    EXPECT_TRUE(player->GetComponent<Rigidbody>() == nullptr);
    // The checks after about 2.4 s and 2.6 s bracket the end of the stagger from both sides.
    Seconds(2.4);
    EXPECT_TRUE(player->stunned());
    Seconds(0.2);
    EXPECT_FALSE(player->stunned());
    EXPECT_TRUE(controller->enabled());
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(limbs[0]->isKinematic);
}

TEST_F(PlayerTest, TheFifthBatHitKillsWithoutAKnockBack) {
    for (int hit = 1; hit <= 4; ++hit) {
        Strike();
        // Longer than the 2.5 s stagger, as a hit on a stunned player would take no health.
        Seconds(3);
        EXPECT_EQ(player->currentHealth(), 5 - hit);
    }
    Vector3 before = Position();
    Strike();
    EXPECT_EQ(hub.raised, std::vector<std::string>{"died"});
    EXPECT_TRUE(player->stunned());
    // As long as a knock-back would take, and well before the respawn moves the player.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(health->value(), 0);
    ExpectNear(Position(), before, "no knock-back on the fatal hit", 1e-3f);
}

TEST_F(PlayerTest, AKnockBackPushesTenUnitsAwayFromTheBatUntilAWall) {
    struct Case { const char* what; Vector3 batOffset; float batSize; Vector3 moved; };
    // The push is 10 units along the line from bat to player: a bat at (0, -0.3, -0.4) gives (0,
    // 0.3, 0.4) / 0.5 * 10 = (0, 6, 8). That case needs the larger bat, as a 0.3 cube there would
    // end 0.15 below the pivot. A bat at the pivot gives no direction, hence no push.
    for (Case c : {Case{"level", {0, 0, -0.4f}, 0.3f, {0, 0, 10}},
                   Case{"from below", {0, -0.3f, -0.4f}, 1.0f, {0, 6, 8}},
                   Case{"at the pivot", {0, 0, 0}, 0.3f, {0, 0, 0}}}) {
        Build();
        bat->size = {c.batSize, c.batSize, c.batSize};
        Vector3 from = Position();
        Strike(c.batOffset);
        Seconds(0.6);
        ExpectNear(Position() - from, c.moved, c.what, 0.05f);
        Seconds(2);
        EXPECT_FALSE(player->stunned()) << c.what;  // the recovery runs in full
    }

    Build();
    GameObject& wall = GameObject::Create("Wall");
    // The wall is 1 thick, so its near face is at z = 4.5; with a radius of 0.5 the player stops
    // near z = 4 instead of 10.
    wall.transform().SetPosition({0, 1, 5});
    wall.AddComponent<BoxCollider>().size = {10, 4, 1};
    Frame();
    Strike();
    Seconds(0.6);
    EXPECT_GT(Position().z, 3.5f);
    EXPECT_LT(Position().z, 4.5f);
}

TEST_F(PlayerTest, AfterAKnockBackTheControllerStartsFromRest) {
    bat->size = {1, 1, 1};
    Strike({0, -0.3f, -0.4f});  // knocked up into the air
    // Motion left over from before the hit: a strong upward speed, a turn, a held stick.
    SetFieldByName(*controller, "_verticalVelocity", 30.0);
    SetFieldByName(*controller, "_rotationVelocity", 500.0);
    input->move = {1, 0};
    input->look = {0.5f, 0.5f};
    Seconds(0.6);
    EXPECT_EQ(input->move.x, 0);
    EXPECT_EQ(input->look.x, 0);
    EXPECT_EQ(input->look.y, 0);
    Seconds(2);  // recovered: the controller runs again, in the air
    ASSERT_TRUE(controller->enabled());
    float top = Position().y;
    input->move = {0, 1};  // straight ahead, where it already faces: no turn is due
    // 4 frames at the 30 units a second set above would lift the player by almost 1.9 units, so a
    // leftover of that speed would show.
    Frame(4);
    EXPECT_LT(Position().y, top);  // falls at once: no upward speed survived
    EXPECT_NEAR(std::remainder(player->transform().eulerAngles().y, 360.0f), 0, 0.01f);  // nor any turning speed
    for (const LogLine& line : Debug::Lines()) EXPECT_EQ(line.text.find("_moveInput"), std::string::npos) << line.text;
}

// Each missing effect is one error line per use; the stun and its recovery run in full.
TEST_F(PlayerTest, AMissingEffectLeavesTheStunAndItsRecoveryGoing) {
    // lines is the number of times the field is used: the fade panel is both shown and hidden
    // during a death, hence 2.
    struct Case { const char* field; bool death; int lines; };
    for (Case c : {Case{"bloodParticles", false, 1}, {"slap", false, 1}, {"playerHealth", false, 1},
                   {"mainCamera", false, 1}, {"die", true, 1}, {"playerHealth", true, 1}, {"fadePanle", true, 2}}) {
        Build();
        SetFieldByName(*player, c.field, nullptr);
        Debug::ClearCapture();
        c.death ? Kill() : Strike();
        // Past the end of both the 2.5 s stagger and the 3 s death sequence.
        Seconds(3.1);
        EXPECT_FALSE(player->stunned()) << c.field;
        EXPECT_TRUE(controller->enabled()) << c.field;
        EXPECT_EQ(hub.Count("load GamePlay"), c.death ? 1 : 0) << c.field;
        int lines = 0;
        for (const LogLine& line : Debug::Lines())
            lines += line.level == LogLevel::Error && line.text.find("PlayerManager." + std::string(c.field)) != std::string::npos;
        EXPECT_EQ(lines, c.lines) << c.field;
    }
}

TEST_F(PlayerTest, AKnockBackCoversTenUnitsInHalfASecondAtAnyFrameRate) {
    for (int fps : {30, 64}) {
        Build();
        const double frame = 1.0 / fps;
        const Vector3 from = Position();
        // Touch is written out here because its own Frame would run the hit's first frame at the
        // fixture's rate. With Steps, all 15 or 32 frames of the half second have the length under
        // test.
        bat->SetEnabled(false);
        bat->transform().SetPosition(from + Vector3{0, 0, -0.4f});
        bat->SetEnabled(true);
        engine->Steps(fps / 2, frame);  // the hit's frame and the rest of the half second
        EXPECT_NEAR(Position().z - from.z, 10, 1e-3f) << fps;
        engine->Steps(fps / 2, frame);
        EXPECT_NEAR(Position().z - from.z, 10, 1e-3f) << fps << " fps: still moving after half a second";
    }
}

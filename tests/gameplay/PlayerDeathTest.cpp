/*
 * Drives the player through deadly contacts and bat hits and checks the order and timing of what
 * follows: the stun, the fade, the respawn, the event that asks for the reload, and the drop of a
 * carried object. Events are read from the fixture's hub log, which keeps their order and time.
 * Some tests place a second contact or a deactivation inside a sequence that is still running.
 */
#include <gtest/gtest.h>

#include "tests/gameplay/PlayerFixture.h"

TEST_F(PlayerTest, ADeadlyContactRunsTheDeathSequenceAndAsksForTheReload) {
    health->SetValue(3);  // the bar keeps the scene's value until the end
    // Kill runs one frame itself, so the death is dated one frame from now; the reload is expected
    // 3 s after that, give or take two frames.
    double died = Time::time + 1.0 / 64;
    Kill();
    EXPECT_EQ(hub.raised, std::vector<std::string>{"died"});
    EXPECT_TRUE(player->stunned());
    EXPECT_FALSE(controller->enabled());
    EXPECT_FALSE(player->colider->enabled());
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(Plays("Die"), 1);
    EXPECT_FALSE(fade->activeSelf());
    Frame();  // stunDuration 3: the fade shows one frame after death
    EXPECT_TRUE(fade->activeSelf());
    Seconds(2.5);
    EXPECT_EQ(Position().x, 3);  // back at the start, behind the fade
    EXPECT_EQ(Position().z, -3);
    EXPECT_FALSE(player->stunned());
    EXPECT_TRUE(controller->enabled());
    EXPECT_TRUE(player->colider->enabled());
    EXPECT_FLOAT_EQ(health->value(), 3);
    Seconds(0.5);
    EXPECT_FALSE(fade->activeSelf());
    ASSERT_EQ(hub.raised, (std::vector<std::string>{"died", "load GamePlay"}));
    EXPECT_NEAR(hub.at[1] - died, 3.0, 2.0 / 64);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(health->value(), 5);
    EXPECT_EQ(player->currentHealth(), 5);
}

TEST_F(PlayerTest, EveryDeadlyContactStartsOneMoreDeathSequence) {
    Kill();
    Seconds(1);
    Kill();  // counts though the player is already dying
    // The second sequence ends about 4 s after the first contact, and this wait reaches to about 5
    // s.
    Seconds(4);
    EXPECT_EQ(hub.Count("died"), 2);
    EXPECT_EQ(hub.Count("load GamePlay"), 2);
    EXPECT_EQ(Plays("Die"), 2);
}

TEST_F(PlayerTest, ARecoveryInsideADeathSequenceLetsBatHitsCountAgain) {
    Strike();
    Kill();
    Seconds(2.75);  // the stagger's recovery has ended, the death sequence goes on
    EXPECT_FALSE(player->stunned());
    // Health goes from 5 to 3 by the two bat hits alone; the spikes take none themselves.
    Strike();
    EXPECT_EQ(player->currentHealth(), 3);
    Seconds(1);
    EXPECT_EQ(hub.Count("load GamePlay"), 1);
}

TEST_F(PlayerTest, AHitDropsTheCarriedObject) {
    GameObject& meme = GameObject::Create("Meme", &player->transform());
    meme.transform().SetLocalPosition({0, 3, 0});
    auto& box = meme.AddComponent<BoxCollider>();
    box.SetEnabled(false);
    player->CurrentMemeRot = &meme;
    Strike();
    EXPECT_EQ(meme.transform().parent(), nullptr);
    EXPECT_TRUE(box.enabled());
    EXPECT_EQ(hub.raised, std::vector<std::string>{"path off"});
    EXPECT_FALSE(player->CurrentMemeRot);
    Seconds(0.75);  // half way through the hop after the move
    EXPECT_GT(meme.transform().position().y, 0.3f);
    Seconds(0.75);  // it went where the player was hit, and hopped in place
    EXPECT_NEAR(meme.transform().position().z, 0, 1e-3f);
    EXPECT_NEAR(meme.transform().position().y, 0, 1e-3f);
    Kill();
    EXPECT_EQ(hub.Count("path off"), 1);  // nothing carried any more
}

TEST_F(PlayerTest, ACarriedObjectWithoutAColliderIsLoggedAndTheHitGoesOn) {
    GameObject& meme = GameObject::Create("Meme", &player->transform());
    meme.transform().SetLocalPosition({0, 3, 0});
    player->CurrentMemeRot = &meme;
    Strike();
    EXPECT_TRUE(Debug::Contains("DropCarried"));
    Seconds(3);
    EXPECT_FALSE(player->stunned());  // the stagger ran in full
    EXPECT_GT(Position().z, 9);
}

TEST_F(PlayerTest, APlayerHiddenWhileStunnedRecoversWhenShownAgain) {
    struct Case { const char* what; bool dying; };
    for (Case c : {Case{"mid-stagger", false}, {"mid-death", true}}) {
        Build();
        c.dying ? Kill() : Strike();
        // Moved off first, since showing the player inside the spikes again could begin a new
        // deadly contact and with it a second sequence.
        deadly->transform().SetPosition({50, 0, 50});
        Seconds(0.25);
        player->gameObject().SetActive(false);
        Seconds(5);
        player->gameObject().SetActive(true);
        // Longer than both the 2.5 s stagger and the 3 s death sequence, so it is enough even if
        // the stun starts over when the player is shown.
        Seconds(3.5);
        EXPECT_FALSE(player->stunned()) << c.what;
        EXPECT_TRUE(controller->enabled()) << c.what;
        EXPECT_TRUE(animator->enabled()) << c.what;
        EXPECT_EQ(hub.Count("load GamePlay"), c.dying ? 1 : 0) << c.what;
        // Read here because it differs by case: 4 after the stagger, 5 after the death.
        int before = player->currentHealth();
        Strike();
        EXPECT_EQ(player->currentHealth(), before - 1) << c.what;
    }
}

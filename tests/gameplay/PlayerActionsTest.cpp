/*
 * Exercises the player's attack, ladder climb, model changes and camera switch, and the sounds of
 * jumps and ladder steps. Each test acts on the scene that PlayerTest builds, by a button press, a
 * trigger contact, an event or a direct call, and then runs frames until the effect is due. Frame
 * counts stand for time at 64 frames a second. PlayerSoundTest adds a sound component on top of
 * the same scene.
 */
#include <gtest/gtest.h>

#include "engine/store/PlayerPrefs.h"
#include "gameplay/_Player/Laddercontroller.h"
#include "gameplay/_Player/PlayerSkin.h"
#include "gameplay/_Player/PlayerSoundManager.h"
#include "tests/gameplay/PlayerFixture.h"

// The hit window opens between frame 18 (0.28 s) and frame 20 (0.31 s) after the press in real
// time, but the attack ends by an animation event, which needs scaled time. So the attack is still
// on after 84 frames with time stopped, and over within 32 frames (0.5 s) of time running again.
TEST_F(PlayerTest, AnAttackOpensTheShownWeaponsHitWindowInRealTime) {
    Time::timeScale = 0;  // paused: the window opens all the same
    ASSERT_TRUE(attackButton->Press());
    EXPECT_TRUE(player->attacking());
    EXPECT_TRUE(attackButton->Press());  // a second press changes nothing
    EXPECT_EQ(Plays("AttackSound"), 1);
    Frame(18);
    EXPECT_FALSE(weapons[0]->enabled());
    Frame(2);
    EXPECT_TRUE(weapons[0]->enabled());
    EXPECT_FALSE(weapons[1]->enabled());  // its weapon is not shown
    weapons[1]->SetEnabled(true);         // left on by an earlier model, say
    Frame(64);
    EXPECT_TRUE(player->attacking());  // the animation stands still: no end event yet
    Time::timeScale = 1;
    Frame(32);
    EXPECT_FALSE(player->attacking());
    EXPECT_FALSE(weapons[0]->enabled());
    EXPECT_FALSE(weapons[1]->enabled());  // the end switches off shown and hidden weapons alike
    attackButton->Press();
    EXPECT_EQ(Plays("AttackSound"), 2);
}

TEST_F(PlayerTest, AnAttackEndsThoughTheAnimatorIsSwitchedOffAndOnMidway) {
    attackButton->Press();
    // 8 frames are 0.125 s, short of the end event at 0.375 s. The 32 frames after switching on
    // again are 0.5 s, enough for the event even if the attack state begins anew.
    Frame(8);
    animator->SetEnabled(false);
    Frame(64);
    EXPECT_TRUE(player->attacking());
    animator->SetEnabled(true);
    Frame(32);
    EXPECT_FALSE(player->attacking());
    attackButton->Press();
    EXPECT_EQ(Plays("AttackSound"), 2);
}

// The level's controller takes its any-state "Climb" out of the attack's state before the end
// event: the attack ends all the same, its hit window stays shut and the next press attacks.
TEST_F(PlayerTest, TheLaddersClimbCannotLockTheAttack) {
    for (bool ladderFirst : {true, false}) {
        const char* what = ladderFirst ? "attack on the ladder" : "walking onto the ladder mid-attack";
        // The level's own animator is needed here, because the two-state one has no Climb state.
        // The rebuild also starts the sound count again for each order.
        Build(true);
        if (ladderFirst) EnterLadder();
        Frame(4);
        attackButton->Press();
        Frame(8);
        if (!ladderFirst) EnterLadder();
        Frame(2);
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().name, "Climb") << what;
        EXPECT_FALSE(player->attacking()) << what;
        Seconds(1);
        EXPECT_FALSE(weapons[0]->enabled()) << what;
        LeaveLadder();
        Seconds(0.5);
        attackButton->Press();
        EXPECT_EQ(Plays("AttackSound"), 2) << what;
        Seconds(1);
        EXPECT_FALSE(player->attacking()) << what;  // this one ran to its end event
    }
}

TEST_F(PlayerTest, TheShopSwitchesToThePlayerCameraAndBack) {
    EventManager::DoFireEnablePlayerCamera(true);
    EXPECT_FALSE(camera->enabled());
    EXPECT_TRUE(playerCam->activeSelf());
    EventManager::DoFireEnablePlayerCamera(false);
    EXPECT_TRUE(camera->enabled());
    EXPECT_FALSE(playerCam->activeSelf());
    player->SetEnabled(false);  // unsubscribed while disabled
    EventManager::DoFireEnablePlayerCamera(true);
    EXPECT_TRUE(camera->enabled());
}

TEST_F(PlayerTest, TheLadderClimbsWithTheStickAndExitGivesTheControllerBack) {
    // The sensor meets two volumes, and only the tagged one may start or end the climb: when the
    // crate leaves while the ladder is still touched, the player must stay on the ladder.
    BoxCollider& other = Trigger("Crate", "Untagged", 4);
    Touch(other, {0, 1, 0});  // the sensor meets a volume that is no ladder
    EXPECT_FALSE(player->onLadder());
    EnterLadder();
    other.transform().SetPosition({-50, 0, -50});  // and leaves it
    Frame();
    ASSERT_TRUE(player->onLadder());
    EXPECT_FLOAT_EQ(cc->radius, 0.1f);
    EXPECT_TRUE(animator->GetBool("Climb"));
    EXPECT_TRUE(controller->climbing);

    float y = Position().y;
    Frame(64);  // stick at rest: no climbing, no falling
    EXPECT_NEAR(Position().y, y, 1e-4f);
    // Climbing speed is 3 units a second times the stick: 64 frames at full stick give +3, then 32
    // frames at half stick down take off 3 * 0.5 * 0.5 = 0.75, which leaves 2.25 above the start.
    input->move = {0, 1};
    Frame(64);
    EXPECT_NEAR(Position().y, y + 3, 0.05f);
    input->move = {0, -0.5f};
    Frame(32);
    EXPECT_NEAR(Position().y, y + 2.25f, 0.05f);

    input->move = {};
    // Switched off by hand, so that the check at the end shows that leaving the ladder switches it
    // on.
    controller->SetEnabled(false);
    LeaveLadder();
    EXPECT_FALSE(player->onLadder());
    EXPECT_FLOAT_EQ(cc->radius, 0.5f);
    EXPECT_FALSE(animator->GetBool("Climb"));
    EXPECT_FALSE(controller->climbing);
    EXPECT_TRUE(controller->enabled());
}

TEST_F(PlayerTest, NoClimbingWhileStaggered) {
    // Called directly, so no ladder volume takes part. The stagger lasts 2.5 s: the first two
    // waits end at about 2.1 s, where the stick must still do nothing, and the last at about 3.1
    // s, which leaves some 0.6 s of climbing at 3 units a second.
    player->OnLadder();
    Strike({0, 0, 0});  // no knock-back from a bat at the pivot
    Seconds(0.6);
    input->move = {0, 1};  // the stick reports again after the knock-back cleared it
    float y = Position().y;
    Seconds(1.5);
    EXPECT_NEAR(Position().y, y, 1e-4f);
    Seconds(1);
    EXPECT_GT(Position().y, y + 1);
}

TEST_F(PlayerTest, AModelChangeShowsOneModelAndKeepsItForTheReload) {
    struct Case { int asked; int shown; bool warned; };
    // With two models the valid indices are 0 and 1; 2 and -1 lie just outside and fall back to
    // model 0 with one warning. playerNo is reset in SetUp but not in Build, so one case's choice
    // is still set when the next player is built.
    for (Case c : {Case{1, 1, false}, {0, 0, false}, {2, 0, true}, {-1, 0, true}}) {
        Build();
        Debug::ClearCapture();
        // Counted before the call, since the player's start goes through a model change too; only
        // the increase belongs to this one.
        int skins = Plays("SkinChange");
        int sparkles = player->changeSkin->playCount();
        player->ChangePlayer(c.asked);
        EXPECT_EQ(player->PlayerMesh[c.shown]->activeSelf(), true) << c.asked;
        EXPECT_EQ(player->PlayerMesh[1 - c.shown]->activeSelf(), false) << c.asked;
        EXPECT_EQ(player->PlayerMesh[c.shown]->transform().GetSiblingIndex(), 0) << c.asked;
        EXPECT_EQ(animator->avatar, player->playerAvatar[c.shown]) << c.asked;
        EXPECT_EQ(GoToGamePlay::playerNo, c.shown) << c.asked;
        EXPECT_EQ(Plays("SkinChange"), skins + 1) << c.asked;
        EXPECT_EQ(player->changeSkin->playCount(), sparkles + 1) << c.asked;
        EXPECT_EQ(Debug::Lines().size(), c.warned ? 1u : 0u) << c.asked;
        EXPECT_FALSE(animator->enabled()) << c.asked;
        Seconds(1);
        EXPECT_TRUE(animator->enabled()) << c.asked;
    }
}

TEST_F(PlayerTest, TheRagdollLeavesOutTheHiddenModel) {
    player->ChangePlayer(1);
    // Put into a known state first, so that a loose limb on the hidden model could only come from
    // the hit.
    limbs[0]->isKinematic = true;
    Strike();
    EXPECT_FALSE(limbs[1]->isKinematic);
    EXPECT_TRUE(limbs[0]->isKinematic);
}

TEST_F(PlayerTest, ASkinPickupChangesTheLastPlayersModelOnce) {
    GameObject& pickup = GameObject::Create("Pickup");
    pickup.transform().SetPosition({-20, 1, 0});
    auto& box = pickup.AddComponent<BoxCollider>();
    box.isTrigger = true;
    auto& skin = pickup.AddComponent<PlayerSkin>();
    skin.Skin = 1;
    skin.UnlockOnReward = "SkinGirl";
    GameObject& crate = GameObject::Create("Crate");  // untagged: it passes through unnoticed
    crate.transform().SetPosition({-20, 1, 0});
    crate.AddComponent<BoxCollider>();
    Frame();
    EXPECT_TRUE(player->PlayerMesh[0]->activeSelf());
    EXPECT_TRUE(pickup.activeSelf());
    pickup.transform().SetPosition({0, 1, 0});  // onto the player: its body is tagged "Player"
    Frame();
    EXPECT_TRUE(player->PlayerMesh[1]->activeSelf());
    EXPECT_EQ(GoToGamePlay::playerNo, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinGirl"), 1);
    EXPECT_FALSE(pickup.activeSelf());
    EXPECT_EQ(PlayerManager::instance, player);
}

TEST_F(PlayerTest, APlayerShownAgainGetsItsAnimatorBack) {
    player->ChangePlayer(0);
    ASSERT_FALSE(animator->enabled());
    player->gameObject().SetActive(false);  // hidden before the model change switched it back on
    Seconds(1);
    player->gameObject().SetActive(true);
    // No frame runs between showing the player and this check, so the animator must come back in
    // the activation itself.
    EXPECT_TRUE(animator->enabled());
}

// Adds a sound component wired to the player's controller, with a separate source for each kind of
// sound so that Plays can tell them apart. Its ladder clips stay empty until a test fills them.
class PlayerSoundTest : public PlayerTest {
protected:
    void SetUp() override {
        // Comes first, because the controller and the clips used below exist only once the base
        // has built the scene.
        PlayerTest::SetUp();
        sounds = &GameObject::Create("Sounds").AddComponent<PlayerSoundManager>();
        sounds->controller = controller;
        sounds->jumpSource = &Source("JumpSource");
        sounds->lader = &Source("Lader");
        sounds->longInAir = &Source("InAir");
        sounds->shortjump = engine->GetAssets().Get<AudioClip>("Short");
        sounds->shortjump2 = engine->GetAssets().Get<AudioClip>("Short2");
        sounds->longjump = engine->GetAssets().Get<AudioClip>("Long");
    }
    PlayerSoundManager* sounds = nullptr;
};

TEST_F(PlayerSoundTest, TheJumpClipFollowsTheJumpHeight) {
    struct Case { float height; const char* clip; };
    // The limits are 5 and 10, and each belongs to the higher band: 4.99 still takes Short, 5
    // takes Short2, 9.99 still Short2, and 10 takes Long.
    for (Case c : {Case{1.2f, "Short"}, {4.99f, "Short"}, {5, "Short2"}, {9.99f, "Short2"}, {10, "Long"}}) {
        controller->JumpHeight = c.height;
        sounds->playJumpAudio();
        EXPECT_EQ(AudioJournal::Plays().back().clip, c.clip) << c.height;
        EXPECT_EQ(AudioJournal::Plays().back().source, "JumpSource") << c.height;
    }
}

TEST_F(PlayerSoundTest, TheInAirSoundPlaysOnceAndOnlyOffTheGround) {
    controller->Grounded = true;
    sounds->Jump();
    EXPECT_EQ(Plays("InAir"), 0);
    controller->Grounded = false;
    sounds->Jump();
    sounds->Jump();  // still playing: not restarted
    EXPECT_EQ(Plays("InAir"), 1);
}

TEST_F(PlayerSoundTest, ALadderStepPlaysOneOfItsClipsAndNothingWithoutClips) {
    Debug::ClearCapture();
    sounds->PlayLadderStep();
    sounds->PlayLadderStep();
    EXPECT_EQ(Plays("Lader"), 0);
    ASSERT_EQ(Debug::Lines().size(), 1u);  // said once
    EXPECT_NE(Debug::Lines()[0].text.find("'laderclip'"), std::string::npos) << Debug::Lines()[0].text;
    sounds->laderclip = {sounds->shortjump, sounds->longjump};
    sounds->PlayLadderStep();
    ASSERT_EQ(Plays("Lader"), 1);
    std::string clip = AudioJournal::Plays().back().clip;
    EXPECT_TRUE(clip == "Short" || clip == "Long") << clip;
}

// The bundled level's player selection: three whole players, today's one first; a pick hands
// the camera, the controls and the guards to another.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/InputHolder.h"
#include "engine/input/OnScreenControls.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Button.h"
#include "frontend/UIManagers/PlayerSelection.h"
#include "gameplay/Camera/CameraFollow.h"
#include "gameplay/_Enemy/EnemyAI.h"
#include "gameplay/_Player/PlayerManager.h"
#include "tests/support/EngineFixture.h"

namespace {
// A fatal failure in SetUp keeps the test body from running, so the tests can rely on the scene
// being there.
class LevelPlayerSelectionTest : public EngineTest {
protected:
    void SetUp() override {
        StartEngine(true);
        ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
        Frame(64);  // the preview has stepped through all three
    }
    GameObject& Object(const char* id) { return *engine->FindById(id); }
    // ASSERT_TRUE leaves only this helper; the failure names the button and the test goes on.
    void Press(const char* id) { ASSERT_TRUE(Object(id).GetComponent<Button>()->Press()) << id; }
};
}  // namespace

// Three players exist in the scene, yet the static instance must end up on the one that is shown.
TEST_F(LevelPlayerSelectionTest, TodaysPlayerIsShownFollowedAndTheLastPlayerMade) {
    EXPECT_EQ(&PlayerManager::instance->gameObject(), &Object("player"));
    EXPECT_TRUE(Object("player").activeSelf());
    EXPECT_FALSE(Object("player.second").activeSelf());
    EXPECT_FALSE(Object("player.third").activeSelf());
    EXPECT_TRUE(Object("ui.playerSelect").activeSelf());
}

TEST_F(LevelPlayerSelectionTest, APickedPlayerIsFollowedSteeredAndChasedByTheGuards) {
    Press("ui.playerSelect.next");
    // Grants the reward directly, with no ad run, between stepping to the second player and
    // selecting it.
    Object("ui.playerSelect").GetComponent<PlayerSelection>()->GiveReward();
    Press("ui.playerSelect.select");
    EXPECT_FALSE(Object("ui.playerSelect").activeSelf());
    GameObject& picked = Object("player.second");
    EXPECT_TRUE(Object("camera.main").GetComponent<CameraFollow>()->Player == &picked.transform());

    // A copy, since the position moves on; one second of forward stick must add more than 1 to z.
    const Vector3 before = picked.transform().position();
    Object("ui.controls").GetComponent<OnScreenControls>()->MoveInput({0, 1});
    Frame(64);
    EXPECT_GT(picked.transform().position().z, before.z + 1) << "the on-screen controls steer the pick";
    // Releases the stick and waits half a second, so the guard is placed beside a player that is
    // no longer being steered.
    Object("ui.controls").GetComponent<OnScreenControls>()->MoveInput({0, 0});
    Frame(32);

    auto* guard = Object("guard.bat.1").GetComponent<EnemyAI>();
    EXPECT_TRUE(guard->player == &picked.transform());
    ASSERT_TRUE(guard->agent->Warp(picked.transform().position() + Vector3{0, 0, -1.5f}));
    Frame(64 * 2);
    // Taken from the picked object, not from the static instance, so the health read is surely
    // that of the pick.
    PlayerManager& hit = *picked.GetComponent<PlayerManager>();
    EXPECT_LT(hit.currentHealth(), hit.playerTotalHealth) << "the guard went for the picked player";
}

// The level's player after a bat hit: its limbs fall in the ragdoll and stand again after the recovery.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "gameplay/_Player/PlayerManager.h"
#include "tests/support/EngineFixture.h"

namespace {
class LevelPlayerPoseTest : public EngineTest {
protected:
    void SetUp() override { StartEngine(true); }
};

TEST_F(LevelPlayerPoseTest, TheHipsStandAgainAfterABatHit) {
    ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
    Frame(128);  // past the start and the model change
    Transform& hips = engine->FindById("player.model.boy.hips")->transform();
    ASSERT_FLOAT_EQ(hips.localPosition().y, 1);
    // The swinging bat is brought to the player: switched on there, it counts as a hit.
    auto* bat = GameObject::FindWithTag("enemyBat")->GetComponent<Collider>();
    bat->SetEnabled(false);
    bat->transform().SetPosition(PlayerManager::instance->transform().position());
    bat->SetEnabled(true);
    Frame(2);
    bat->transform().SetPosition({0, -100, 0});
    ASSERT_TRUE(PlayerManager::instance->stunned());
    Frame(64 * 2);
    EXPECT_LT(hips.localPosition().y, 0.5f);  // fallen
    Frame(64);                                // the recovery is over
    EXPECT_FALSE(PlayerManager::instance->stunned());
    EXPECT_NEAR((hips.localPosition() - Vector3{0, 1, 0}).magnitude(), 0, 1e-4f);
}
}  // namespace

// The bundled level: it loads cleanly and holds what the level needs to be played.
#include "engine/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "frontend/UIManagers/Loading.h"
#include "tests/support/EngineFixture.h"

namespace {
class GamePlaySceneTest : public EngineTest {
protected:
    void SetUp() override {
        StartEngine(true);
        ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
        Frame();
    }
};

TEST_F(GamePlaySceneTest, LoadsWithoutWarningsAndBuildsItsNavigationMesh) {
    for (const LogLine& line : Debug::Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    EXPECT_TRUE(NavMesh::IsBuilt());
}

TEST_F(GamePlaySceneTest, OnlyThePlayersBodyIsTaggedPlayer) {
    auto tagged = GameObject::FindGameObjectsWithTag("Player");
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_EQ(tagged[0]->transform().parent()->gameObject().name, "Player");
}

TEST_F(GamePlaySceneTest, HoldsTheLaddersTheHazardsAndTheMainCamera) {
    for (const char* tag : {"LadderTrigger", "Enemy", "enemyBat", "MainCamera"})
        EXPECT_NE(GameObject::FindWithTag(tag), nullptr) << tag;
}

TEST_F(GamePlaySceneTest, HoldsExactlyOneEnabledLoader) {
    int loaders = 0;
    for (Loading* l : FindObjectsOfType<Loading>(true)) loaders += l->enabled();
    EXPECT_EQ(loaders, 1);
}
}  // namespace

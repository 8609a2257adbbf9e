#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/EngineFixture.h"

namespace {
// A 20 x 20 floor (top at y = 0) and, when switched on, a block over its east end from x = 7.
class Bakes : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        GameObject& floor = GameObject::Create("floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {20, 1, 20};
        floor.AddComponent<NavMeshSurface>();
        block = &GameObject::Create("block");
        block->transform().SetPosition({8.5f, 1, 0});
        block->AddComponent<BoxCollider>().size = {3, 2, 20};
        block->AddComponent<NavMeshObstacle>();
    }
    // How far east the mesh reaches along z = 0.
    float EastEdge() const {
        NavMeshHit hit;
        return NavMesh::SamplePosition({9.9f, 0, 0}, hit, 5) ? hit.position.x : -1;
    }
    GameObject* block = nullptr;
};
}  // namespace

// Each bake matches its own geometry and settings, also when an earlier mesh is taken again.
TEST_F(Bakes, EachBakeFitsTheGeometryAndSettingsOfTheMoment) {
    struct Case {
        const char* what;
        bool blocked;
        float agentRadius;
        float edge;  // the floor's end or the block's side, less the agent radius (within a cell or two)
    };
    const Case cases[] = {
        {"open floor", false, 0.5f, 9.5f},
        {"a wider agent", false, 1.5f, 8.5f},
        {"the block put down", true, 0.5f, 6.5f},
        {"the block gone again", false, 0.5f, 9.5f},
        {"the wider agent again", false, 1.5f, 8.5f},
    };
    for (const Case& c : cases) {
        block->SetActive(c.blocked);
        NavMeshSettings settings;
        settings.agentRadius = c.agentRadius;
        ASSERT_TRUE(NavMesh::Bake(settings)) << c.what;
        EXPECT_NEAR(EastEdge(), c.edge, 0.4f) << c.what;
    }
}

// A level loaded again walks on the mesh it had, after the first load's objects are gone.
TEST_F(Bakes, AReloadedLevelStillFindsItsPaths) {
    WriteAsset("scenes/Level.json", R"({"objects": [
        {"id": "floor", "transform": {"position": [0, -0.5, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}, {"type": "NavMeshSurface"}]},
        {"id": "guard", "transform": {"position": [0, 0, -5]}, "components": [{"type": "NavMeshAgent"}]}]})");
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(engine->LoadSceneNow("Level"));
        Frame();
        auto* agent = engine->FindById("guard")->GetComponent<NavMeshAgent>();
        ASSERT_TRUE(agent->SetDestination({0, 0, 5})) << "load " << load;
        EXPECT_NEAR(agent->remainingDistance(), 10, 0.1f) << "load " << load;
    }
}

#include <gmock/gmock.h>

#include <functional>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/ContactListener.h"
#include "tests/support/EngineFixture.h"

using ::testing::UnorderedElementsAreArray;

namespace {
// A trigger box at the origin (2 x 2 x 2) and a ball (radius 0.5) under a kinematic body,
// five units away; each with a listener.
class TriggerPairs : public EngineTest {
public:
    void Build() {
        engine.reset();
        StartEngine();
        GameObject& b = GameObject::Create("box");
        box = &b.AddComponent<BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        b.AddComponent<ContactListener>();
        GameObject& s = GameObject::Create("ball");
        s.transform().SetPosition({5, 0, 0});
        ball = &s.AddComponent<SphereCollider>();
        ball->radius = 0.5f;
        body = &s.AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        s.AddComponent<ContactListener>();
        Frame();
        TakeHeard();
    }
    void Put(Vector3 p) { ball->transform().SetPosition(p); }

    BoxCollider* box = nullptr;
    SphereCollider* ball = nullptr;
    Rigidbody* body = nullptr;
};

struct Step {
    std::function<void(TriggerPairs&)> act;
    int frames;
    std::vector<std::string> heard;  // during those frames
};

const std::vector<std::string> kEnter = {"box:Enter:ball", "ball:Enter:box"};
const std::vector<std::string> kExit = {"box:Exit:ball", "ball:Exit:box"};
auto In = [](TriggerPairs& t) { t.Put({0.5f, 0, 0}); };
auto Physics = [](bool on) { return [on](TriggerPairs& t) { t.body->isKinematic = !on; }; };
}  // namespace

// A pair is heard once when it begins and once when it ends, whoever keeps it meanwhile.
TEST_F(TriggerPairs, AnOverlapIsHeardOnceWhateverMovesOrRebuildsTheColliders) {
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"a falling body enters and leaves",
         {{[](TriggerPairs& t) { t.Put({0, 3, 0}); Physics(true)(t); t.body->useGravity = true; }, 48, kEnter},
          {[](TriggerPairs&) {}, 32, kExit}}},
        {"a body put under physics and back while inside stays silent",
         {{In, 1, kEnter}, {Physics(true), 4, {}}, {Physics(false), 4, {}}, {[](TriggerPairs& t) { t.Put({5, 0, 0}); }, 1, kExit}}},
        {"a shape rebuilt inside stays silent; shrunk out of reach it exits",
         {{In, 1, kEnter},
          {[](TriggerPairs& t) { t.ball->radius = 0.4f; }, 2, {}},
          {[](TriggerPairs& t) { t.Put({1.6f, 0, 0}); t.ball->radius = 0.7f; }, 2, {}},
          {[](TriggerPairs& t) { t.ball->radius = 0.5f; }, 2, kExit}}},
        {"both moved in one frame: together silent, apart it exits",
         {{In, 1, kEnter},
          {[](TriggerPairs& t) { t.box->transform().SetPosition({10, 0, 0}); t.Put({10.5f, 0, 0}); }, 1, {}},
          {[](TriggerPairs& t) { t.box->transform().SetPosition({0, 0, 0}); t.Put({20, 0, 0}); }, 1, kExit}}},
    };
    for (const auto& [what, steps] : cases) {
        Build();
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i].act(*this);
            Frame(steps[i].frames);
            EXPECT_THAT(TakeHeard(), UnorderedElementsAreArray(steps[i].heard)) << what << ", step " << i;
        }
    }
}

// Level geometry as a trigger: its boxes and its triangles each count, the space between not.
TEST_F(TriggerPairs, AMeshTriggerIsEnteredThroughItsBoxesAndTriangles) {
    Build();
    GameObject& g = GameObject::Create("mesh");
    g.transform().SetPosition({0, 0, 20});
    auto& mesh = g.AddComponent<MeshCollider>();
    mesh.isTrigger = true;
    mesh.boxes = {{{-3, 0, 0}, {1, 1, 1}, {}}};
    mesh.vertices = {{2, 0, -1}, {4, 0, -1}, {3, 0, 1}};
    mesh.triangles = {0, 1, 2};
    g.AddComponent<ContactListener>();
    const std::pair<Vector3, bool> spots[] = {
        {{-3, 0.9f, 20}, true}, {{0, 0, 20}, false}, {{3, 0.4f, 20}, true}, {{3, 0.6f, 20}, false}};
    for (auto [at, inside] : spots) {
        Put(at);
        Frame();
        std::vector<std::string> heard = TakeHeard();
        EXPECT_EQ(std::find(heard.begin(), heard.end(), "ball:Enter:mesh") != heard.end(), inside) << at.x << ", " << at.y;
        Put({5, 0, 0});  // away again, so the next spot enters anew
        Frame();
        TakeHeard();
    }
}

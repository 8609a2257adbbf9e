#include <gmock/gmock.h>

#include <functional>

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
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
    Collider* crate = nullptr;
};

// A box far from both, shifting the others along the world's list when it goes.
Collider* Crate(const char* name) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition({0, 0, 40});
    return &g.AddComponent<BoxCollider>();
}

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
        {"a trigger moved onto a body under physics at rest enters it",
         {{Physics(true), 2, {}}, {[](TriggerPairs& t) { t.box->transform().SetPosition({5.5f, 0, 0}); }, 1, kEnter}}},
        {"a shape rebuilt inside stays silent; shrunk out of reach it exits",
         {{In, 1, kEnter},
          {[](TriggerPairs& t) { t.ball->radius = 0.4f; }, 2, {}},
          {[](TriggerPairs& t) { t.Put({1.6f, 0, 0}); t.ball->radius = 0.7f; }, 2, {}},
          {[](TriggerPairs& t) { t.ball->radius = 0.5f; }, 2, kExit}}},
        {"a box grown as wide as a level meets the ball far out, and the ball it",
         {{[](TriggerPairs& t) { t.box->size = {40, 2, 40}; t.Put({30, 0, 0}); }, 1, {}},
          {[](TriggerPairs& t) { t.Put({15, 0, -15}); }, 1, kEnter},
          {[](TriggerPairs& t) { t.Put({25, 0, -15}); }, 1, kExit},
          {[](TriggerPairs& t) { t.box->transform().SetPosition({10, 0, 0}); }, 1, kEnter}}},
        {"both moved in one frame: together silent, apart it exits",
         {{In, 1, kEnter},
          {[](TriggerPairs& t) { t.box->transform().SetPosition({10, 0, 0}); t.Put({10.5f, 0, 0}); }, 1, {}},
          {[](TriggerPairs& t) { t.box->transform().SetPosition({0, 0, 0}); t.Put({20, 0, 0}); }, 1, kExit}}},
        {"a pair ends though others came and went between them on the world's list",
         {{[](TriggerPairs& t) { t.crate = Crate("crate"); t.ball->SetEnabled(false); t.ball->SetEnabled(true); }, 1, {}},
          {In, 1, kEnter},
          {[](TriggerPairs& t) { Destroy(*t.crate); Crate("post"); }, 1, {}},
          {[](TriggerPairs& t) { t.box->transform().SetPosition({10, 0, 0}); }, 1, kExit}}},
        {"a collider switched on and destroyed before the next step goes without a word",
         {{In, 1, kEnter},
          {[](TriggerPairs& t) { t.ball->SetEnabled(false); }, 1, {}},
          {[](TriggerPairs& t) { t.ball->SetEnabled(true); Destroy(*t.ball); }, 2, {}}}},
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

// A collider switched off keeps its body for the next enabling, but never a shape gone stale.
TEST_F(TriggerPairs, AColliderSwitchedBackOnIsTestedAnewWithTheShapeItHasThen) {
    const std::vector<std::pair<const char*, std::function<void(TriggerPairs&)>>> cases = {
        {"left as it was", [](TriggerPairs& t) { t.Put({0.5f, 0, 0}); }},
        {"grown", [](TriggerPairs& t) { t.ball->radius = 0.7f; }},
        {"scaled", [](TriggerPairs& t) { t.ball->transform().SetLocalScale({1.4f, 1.4f, 1.4f}); }},
        {"on and off at once, then put inside",
         [](TriggerPairs& t) {
             t.ball->SetEnabled(true);
             t.ball->SetEnabled(false);
             t.Put({0.5f, 0, 0});
         }},
    };
    for (const auto& [what, change] : cases) {
        Build();
        Put({1.6f, 0, 0});  // just clear of the box
        Frame();
        ball->SetEnabled(false);
        Frame();
        change(*this);
        ball->SetEnabled(true);
        Frame();
        EXPECT_THAT(TakeHeard(), UnorderedElementsAreArray(kEnter)) << what;
    }
    // Level geometry moved point by point: the same counts, another shape.
    Build();
    auto& mesh = box->gameObject().AddComponent<MeshCollider>();
    mesh.isTrigger = true;
    mesh.vertices = {{10, 0, -1}, {12, 0, -1}, {11, 0, 1}};
    mesh.triangles = {0, 1, 2};
    Put({0, 0.3f, 20});
    Frame();
    mesh.SetEnabled(false);
    mesh.vertices = {{-1, 0, 19}, {1, 0, 19}, {0, 0, 21}};
    mesh.SetEnabled(true);
    Frame();
    EXPECT_THAT(TakeHeard(), UnorderedElementsAreArray({"box:Enter:ball", "ball:Enter:box"}));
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

// Solid level geometry of boxes (a yard's walls, moved and turned): a round trigger meets each
// box to its very edge, and nothing between the boxes though it stands within the mesh's bounds.
TEST_F(TriggerPairs, ARoundTriggerMeetsTheBoxesOfLevelGeometryToTheirEdges) {
    Build();
    ball->isTrigger = true;
    GameObject& g = GameObject::Create("walls");
    g.transform().SetPosition({30, 0, 20});
    g.transform().SetRotation(Quaternion::Euler({0, 90, 0}));
    auto& mesh = g.AddComponent<MeshCollider>();
    const Vector3 turned{0, 45, 0};
    mesh.boxes = {{{-4, 0, 0}, {1, 2, 1}, {}}, {{4, 0, 0}, {2, 2, 1}, turned}};
    // Mesh-local spots by the boxes' faces, the ball's surface 5 mm into or short of them.
    auto byTurned = [&](Vector3 p) { return Vector3{4, 0, 0} + Quaternion::Euler(turned) * p; };
    const std::pair<Vector3, bool> spots[] = {
        {{0, 0, 0}, false},
        {{-4, 0, 0.995f}, true},
        {{-4, 0, 1.005f}, false},
        {byTurned({1.495f, 0, 0}), true},
        {byTurned({1.505f, 0, 0}), false},
        {byTurned({0, 0, -0.995f}), true},
    };
    for (auto [local, meets] : spots) {
        Put(g.transform().TransformPoint(local));
        Frame();
        std::vector<std::string> heard = TakeHeard();
        EXPECT_EQ(std::find(heard.begin(), heard.end(), "ball:Enter:walls") != heard.end(), meets)
            << local.x << ", " << local.z;
        Put({5, 0, 0});  // away again, so the next spot enters anew
        Frame();
        TakeHeard();
    }
}

namespace {
// Two walking rigs, each a trigger box (2 x 2 x 2) at its root: "rig" at the origin holds an
// "arm" (a ball of radius 0.5) inside its box; "spare" stands 10 units away. Every step is one
// frame in which the test moves whatever it likes.
class CarriedPairs : public EngineTest {
public:
    void Build() {
        engine.reset();
        StartEngine();
        rig = &Rig("rig", {0, 0, 0});
        spare = &Rig("spare", {0, 0, 10});
        GameObject& a = GameObject::Create("arm");
        a.transform().SetParent(&rig->transform(), false);
        a.transform().SetLocalPosition({0.5f, 0, 0});
        a.AddComponent<SphereCollider>().radius = 0.5f;
        a.AddComponent<ContactListener>();
        arm = &a;
        Frame();
        TakeHeard();
    }
    // Both rigs to x, the arm to its local x.
    void Walk(float x, float armX) {
        rig->transform().SetPosition({x, 0, 0});
        spare->transform().SetPosition({x, 0, 10});
        arm->transform().SetLocalPosition({armX, 0, 0});
    }
    GameObject *rig = nullptr, *spare = nullptr, *arm = nullptr;

private:
    static GameObject& Rig(const char* name, Vector3 at) {
        GameObject& g = GameObject::Create(name);
        g.transform().SetPosition(at);
        auto& box = g.AddComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
        g.AddComponent<ContactListener>();
        return g;
    }
};

const std::vector<std::string> kArmIn = {"rig:Enter:arm", "arm:Enter:rig"};
const std::vector<std::string> kArmOut = {"rig:Exit:arm", "arm:Exit:rig"};
}  // namespace

// A pair carried by the root both share keeps its answer only while neither moves within it.
TEST_F(CarriedPairs, APairWithinOneWalkingRigChangesOnlyWhenItsPartsMoveWithinIt) {
    using Steps = std::vector<std::pair<std::function<void(CarriedPairs&)>, std::vector<std::string>>>;
    const std::vector<std::pair<const char*, Steps>> cases = {
        {"carried along it stays silent; swung out it exits, back in it enters",
         {{[](CarriedPairs& t) { t.Walk(1, 0.5f); }, {}},
          {[](CarriedPairs& t) { t.Walk(2, 0.5f); }, {}},
          {[](CarriedPairs& t) { t.Walk(3, 3); }, kArmOut},
          {[](CarriedPairs& t) { t.Walk(4, 0.5f); }, kArmIn}}},
        {"held still in the world while the rig walks off it exits; caught up it enters",
         {{[](CarriedPairs& t) { t.Walk(1, 0.5f); }, {}},
          {[](CarriedPairs& t) { t.Walk(4, -2.5f); }, kArmOut},
          {[](CarriedPairs& t) { t.Walk(7, 0.5f); }, kArmIn}}},
        {"handed to the other rig at the same local pose it leaves one and enters the other",
         {{[](CarriedPairs& t) { t.Walk(1, 0.5f); }, {}},
          {[](CarriedPairs& t) {
               t.arm->transform().SetParent(&t.spare->transform(), false);
               t.Walk(2, 0.5f);
           },
           {"rig:Exit:arm", "arm:Exit:rig", "spare:Enter:arm", "arm:Enter:spare"}}}},
        {"the rig alone put onto the other takes its untouched arm in with it",
         {{[](CarriedPairs& t) { t.rig->transform().SetPosition({0, 0, 10}); },
           {"spare:Enter:arm", "arm:Enter:spare", "spare:Enter:rig", "rig:Enter:spare"}}}},
        {"the other rig walking into it enters both",
         {{[](CarriedPairs& t) { t.Walk(1, 0.5f); }, {}},
          {[](CarriedPairs& t) {
               t.Walk(2, 0.5f);
               t.spare->transform().SetPosition({2, 0, 0});
           },
           {"spare:Enter:arm", "arm:Enter:spare", "spare:Enter:rig", "rig:Enter:spare"}}}},
    };
    for (const auto& [what, steps] : cases) {
        Build();
        for (size_t i = 0; i < steps.size(); ++i) {
            steps[i].first(*this);
            Frame();
            EXPECT_THAT(TakeHeard(), UnorderedElementsAreArray(steps[i].second)) << what << ", step " << i;
        }
    }
}

// Spheres and capsules meet when their cores (a point, a segment) come within their radii
// together, whatever their turn; a capsule and a box as their shapes say.
TEST_F(TriggerPairs, RoundShapesMeetWithinTheirRadii) {
    auto capsule = [](GameObject& g) {  // along y: its core from y -0.45 to 0.45, radius 0.4
        auto& c = g.AddComponent<CapsuleCollider>();
        c.radius = 0.4f;
        c.height = 1.7f;
    };
    auto bead = [](GameObject& g) { g.AddComponent<SphereCollider>().radius = 0.14f; };
    auto cube = [](GameObject& g) { g.AddComponent<BoxCollider>().size = {0.4f, 0.4f, 0.4f}; };
    auto lying = [capsule](GameObject& g) {
        g.transform().SetRotation(Quaternion::Euler({0, 0, 90}));
        capsule(g);
    };
    auto leaning = [capsule](GameObject& g) {
        g.transform().SetRotation(Quaternion::Euler({0, 0, 45}));
        capsule(g);
    };
    struct Case { const char* what; std::function<void(GameObject&)> make; Vector3 at; bool meet; };
    for (const Case& c : {
             Case{"side by side, just within", capsule, {0.55f, 0, 0.55f}, true},
             Case{"side by side, just apart", capsule, {0.57f, 0, 0.57f}, false},
             Case{"one lying on the other's top, within", lying, {0.3f, 1.24f, 0}, true},
             Case{"one lying on the other's top, apart", lying, {0.3f, 1.26f, 0}, false},
             Case{"crossed in front, within", lying, {0, 0.2f, 0.79f}, true},
             Case{"crossed in front, apart", lying, {0, 0.2f, 0.81f}, false},
             Case{"crossed past the top, within", lying, {0.6f, 0.9f, 0.6f}, true},
             Case{"crossed past the top, apart", lying, {0.6f, 1.2f, 0.6f}, false},
             Case{"leaning beside, within", leaning, {1.04f, 0, 0.3f}, true},
             Case{"leaning beside, apart", leaning, {1.1f, 0, 0.3f}, false},
             Case{"a sphere by the top, within", bead, {0, 0.98f, 0}, true},
             Case{"a sphere by the top, apart", bead, {0, 1.0f, 0}, false},
             Case{"a sphere by the side, within", bead, {0.53f, -0.3f, 0}, true},
             Case{"a box by the side, within", cube, {0.59f, 0, 0}, true},
             Case{"a box by the side, apart", cube, {0.61f, 0, 0}, false},
         }) {
        engine.reset();
        StartEngine();
        GameObject& a = GameObject::Create("a");
        capsule(a);
        a.GetComponent<CapsuleCollider>()->isTrigger = true;
        a.AddComponent<ContactListener>();
        GameObject& b = GameObject::Create("b");
        b.transform().SetPosition(c.at);
        c.make(b);
        b.AddComponent<Rigidbody>().isKinematic = true;
        TakeHeard();
        Frame();
        EXPECT_EQ(TakeHeard() == std::vector<std::string>{"a:Enter:b"}, c.meet) << c.what;
    }
}

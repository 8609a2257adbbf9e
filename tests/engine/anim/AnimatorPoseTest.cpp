#include <gmock/gmock.h>

#include <functional>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

namespace {
// A lift that rises, a chest that turns on the way, hips that bob in a loop.
constexpr const char* kRig = R"({
  "parameters": [{"name": "go", "type": "bool"}, {"name": "bob", "type": "trigger"}],
  "states": [
    {"name": "Rest", "length": 1, "loop": true,
     "transitions": [{"to": "Up", "conditions": [{"parameter": "go", "is": true}]}]},
    {"name": "Up", "length": 4,
     "keys": {"": [{"time": 0, "position": [0, 0, 0]}, {"time": 4, "position": [0, 6, 0]}],
              "Hips/Chest": [{"time": 2, "rotation": [0, 90, 0]}, {"time": 0, "rotation": [0, 0, 0]}],
              "Hips/Tail": [{"time": 0, "position": [1, 1, 1]}]}},
    {"name": "Bob", "length": 2, "loop": true,
     "keys": {"Hips": [{"time": 0, "position": [0, 1, 0]}, {"time": 1, "position": [2, 1, 0]},
                       {"time": 2, "position": [0, 1, 0]}]}}],
  "anyState": [{"to": "Bob", "conditions": [{"parameter": "bob"}]}]})";

// The rig on a floor (top at y = 0): hips and chest are ragdoll limbs, kinematic until
// `Limp(true)`; a bat hangs under the chest.
class AnimatorPose : public EngineTest {
protected:
    void SetUp() override { Build(); }
    void Build() {
        engine.reset();
        StartEngine();
        WriteAsset("animators/Rig.json", kRig);
        GameObject& floor = GameObject::Create("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {20, 1, 20};
        GameObject& rig = GameObject::Create("Rig");
        root = &rig.transform();
        hips = &Limb("Hips", *root, {0, 1, 0});
        chest = &Limb("Chest", *hips, {0, 0.4f, 0});
        bat = &GameObject::Create("Bat", chest).transform();
        bat->SetLocalPosition({0.4f, 0, 0.5f});
        animator = &rig.AddComponent<Animator>();
        animator->controller = engine->GetAssets().Get<AnimatorController>("Rig");
        ASSERT_TRUE(animator->controller);
        Frame();
    }
    Transform& Limb(const char* name, Transform& parent, Vector3 at) {
        GameObject& g = GameObject::Create(name, &parent);
        g.transform().SetLocalPosition(at);
        g.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
        g.AddComponent<Rigidbody>().isKinematic = true;
        return g.transform();
    }
    void Limp(bool on) {
        for (Transform* limb : {hips, chest}) limb->GetComponent<Rigidbody>()->isKinematic = !on;
    }
    float ChestYaw() const { return chest->localEulerAngles().y; }

    Transform* root = nullptr;
    Transform* hips = nullptr;
    Transform* chest = nullptr;
    Transform* bat = nullptr;
    Animator* animator = nullptr;
};
}  // namespace

TEST_F(AnimatorPose, KeyedStatesMoveTheirPathsBetweenKeys) {
    animator->SetBool("go", true);
    Frame();  // into Up, at its start
    struct Case { int frames; float liftY; float chestYaw; };
    // Linear between the lift's two keys; slerp turns the chest 22.5 degrees a quarter of the way
    // (a blend of the quaternions would give 21.6); past the last key the last value holds.
    for (Case c : {Case{0, 0, 0}, {32, 0.75f, 22.5f}, {32, 1.5f, 45}, {64, 3, 90}, {192, 6, 90}}) {
        Frame(c.frames);
        EXPECT_NEAR(root->localPosition().y, c.liftY, 1e-4f) << c.frames;
        EXPECT_NEAR(ChestYaw(), c.chestYaw, 0.05f) << c.frames;
    }
    EXPECT_EQ(hips->localPosition(), (Vector3{0, 1, 0}));  // Up does not key the hips

    animator->SetTrigger("bob");
    Frame();
    Frame(64 + 32);  // a loop starts over: 1.5 s into the clip, then 2.5 s = 0.5 s
    EXPECT_NEAR(hips->localPosition().x, 1, 1e-4f);
    Frame(64);
    EXPECT_NEAR(hips->localPosition().x, 1, 1e-4f);
}

TEST_F(AnimatorPose, UnkeyedStatesPausedFramesAndASwitchedOffAnimatorLeaveTransformsAlone) {
    root->SetLocalPosition({5, 0, 0});
    Frame(16);  // Rest keys nothing
    EXPECT_EQ(root->localPosition(), (Vector3{5, 0, 0}));
    Time::timeScale = 0;  // a paused frame steps by 0 but snaps nothing
    hips->SetLocalPosition({0, 2, 0});
    Frame();
    EXPECT_EQ(hips->localPosition(), (Vector3{0, 2, 0}));
    Time::timeScale = 1;

    animator->SetBool("go", true);
    Frame(65);
    EXPECT_NEAR(root->localPosition().y, 1.5f, 1e-4f);
    animator->SetEnabled(false);
    root->SetLocalPosition({5, 0, 0});
    Frame(64);
    EXPECT_EQ(root->localPosition(), (Vector3{5, 0, 0}));
    animator->SetEnabled(true);
    Frame();  // on again, it goes on from where it froze
    EXPECT_NEAR(root->localPosition().y, 1.5f + 1.5f / 64, 1e-4f);
}

TEST_F(AnimatorPose, APathThatFindsNothingIsWarnedAboutOnceAndTheRestStillMoves) {
    animator->SetBool("go", true);
    Frame(1 + 128);
    EXPECT_NEAR(ChestYaw(), 90, 0.05f);
    int warnings = 0;
    for (const LogLine& line : Debug::Lines())
        warnings += line.level == LogLevel::Warning && line.text.find("'Hips/Tail'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AnimatorPose, AfterARagdollLimbsReturnToTheirPose) {
    struct Case {
        const char* what;
        bool keyed;        // the hips are keyed by the state the ragdoll interrupts
        bool offWhileLimp;
        std::function<void()> recover;
    };
    auto on = [this] { animator->SetEnabled(true); };
    auto stiff = [this] { Limp(false); };
    for (const Case& c : {Case{"on again, then stiff", false, true, [&] { on(), stiff(); }},
                          Case{"stiff, then on again", false, true, [&] { stiff(), on(); }},
                          Case{"stiff and snapped while on", false, false, [&] { stiff(), animator->Update(0); }},
                          Case{"keyed hips", true, true, [&] { on(), stiff(); }}}) {
        Build();
        if (c.keyed) {
            animator->SetTrigger("bob");
            Frame(1 + 32);  // half a second into Bob: the hips stand at x = 1
        }
        if (c.offWhileLimp) animator->SetEnabled(false);
        Limp(true);
        Frame(128);
        ASSERT_LT(hips->localPosition().y, 0.5f) << c.what;  // fallen
        c.recover();
        for (int frames : {0, 64}) {
            Frame(frames);
            EXPECT_NEAR((hips->localPosition() - Vector3{c.keyed ? 1.0f : 0.0f, 1, 0}).magnitude(), 0, 1e-4f)
                << c.what << " " << frames;
            EXPECT_NEAR(Quaternion::Angle(hips->localRotation(), Quaternion::identity()), 0, 0.01f) << c.what;
            EXPECT_NEAR((chest->localPosition() - Vector3{0, 0.4f, 0}).magnitude(), 0, 1e-4f) << c.what;
            EXPECT_NEAR(Quaternion::Angle(chest->localRotation(), Quaternion::identity()), 0, 0.01f) << c.what;
            EXPECT_NEAR((bat->position() - Vector3{c.keyed ? 1.4f : 0.4f, 1.4f, 0.5f}).magnitude(), 0, 1e-4f)
                << c.what;
        }
    }
}

TEST_F(AnimatorPose, ATransformThatLeftTheRigIsNotPulledBack) {
    animator->SetEnabled(false);
    Limp(true);
    Frame(128);
    bat->SetParent(nullptr, true);  // dropped where it fell
    Vector3 fell = bat->position();
    Limp(false);
    animator->SetEnabled(true);
    EXPECT_EQ(bat->position(), fell);
    EXPECT_EQ(hips->localPosition(), (Vector3{0, 1, 0}));
}

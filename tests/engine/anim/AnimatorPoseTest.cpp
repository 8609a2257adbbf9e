#include <gmock/gmock.h>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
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

class AnimatorPose : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("animators/Rig.json", kRig);
        GameObject& rig = GameObject::Create("Rig");
        hips = &GameObject::Create("Hips", &rig.transform()).transform();
        hips->SetLocalPosition({0, 1, 0});
        chest = &GameObject::Create("Chest", hips).transform();
        chest->SetLocalPosition({0, 0.4f, 0});
        root = &rig.transform();
        animator = &rig.AddComponent<Animator>();
        animator->controller = engine->GetAssets().Get<AnimatorController>("Rig");
        ASSERT_TRUE(animator->controller);
    }
    float ChestYaw() const { return chest->localEulerAngles().y; }

    Transform* root = nullptr;
    Transform* hips = nullptr;
    Transform* chest = nullptr;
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

TEST_F(AnimatorPose, UnkeyedStatesAndASwitchedOffAnimatorLeaveTransformsAlone) {
    root->SetLocalPosition({5, 0, 0});
    Frame(16);  // Rest keys nothing
    EXPECT_EQ(root->localPosition(), (Vector3{5, 0, 0}));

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

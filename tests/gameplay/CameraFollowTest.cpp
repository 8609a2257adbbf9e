/*
 * Checks the orbit camera: where it rests, how fast it eases there, how walls shorten its distance
 * and how drags turn it, and then the static sensitivity event on its own. The orbit tests build a
 * scene from JSON with the fields under test, step whole frames and compare the camera's transform
 * with a position worked out by hand. Many set followSpeed to 64, which at 64 frames a second
 * covers the whole way in one frame, so a single Frame() shows the goal itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Physics.h"
#include "engine/ui/PointerEvents.h"
#include "gameplay/Camera/CameraFollow.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ExpectNear.h"

namespace {
constexpr float kSin20 = 0.34202014f;
constexpr float kCos20 = 0.93969262f;

// A target at `targetPose`, the orbit camera with the given extra fields, its drag area, and
// two walls across the view behind the target (z = -2): one on layer 8, one on layer 9, both
// off until a test switches one on.
std::string CameraScene(const std::string& cameraFields, const std::string& targetPose = R"({})",
                        const std::string& cameraPose = R"({})") {
    return R"({"objects": [
        {"id": "target", "transform": )" + targetPose + R"(},
        {"id": "camera", "transform": )" + cameraPose + R"(, "components": [{"type": "CameraFollow", "fields": {)" +
           cameraFields + R"(}}]},
        {"id": "drag", "components": [{"type": "CameraDragArea", "fields": {"cameraFollow": "camera"}}]},
        {"id": "wall8", "layer": 8, "active": false, "transform": {"position": [0, 0, -2.5]},
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 20, 1]}}]},
        {"id": "wall9", "layer": 9, "active": false, "transform": {"position": [0, 0, -2.5]},
         "components": [{"type": "BoxCollider", "fields": {"size": [20, 20, 1]}}]}
    ]})";
}


class OrbitCamera : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }
    void Load(const std::string& scene) {
        WriteAsset("scenes/Level.json", scene);
        // Emptied before the load, so the captured lines include what the new scene logs while it
        // starts.
        Debug::ClearCapture();
        ASSERT_TRUE(engine->LoadSceneNow("Level"));
    }
    // Looked up by id on each call, because a test may load several scenes and a kept reference
    // would belong to an earlier one.
    Transform& Camera() { return engine->FindById("camera")->transform(); }
    Transform& Target() { return engine->FindById("target")->transform(); }
    CameraFollow& Follow() { return *engine->FindById("camera")->GetComponent<CameraFollow>(); }
    // Where the camera rests with the default distance and height and pitch 20.
    static Vector3 RestFor(Vector3 target, float yawDegrees) {
        const float yaw = yawDegrees * 3.14159265f / 180;
        // The distance 5 splits into 5 * cos 20 = 4.70 back along the yaw and 5 * sin 20 = 1.71
        // up, with the height 2 on top. A target at the origin with yaw 0 gives (0, 3.71, -4.70).
        return target + Vector3{-std::sin(yaw) * 5 * kCos20, 2 + 5 * kSin20, -std::cos(yaw) * 5 * kCos20};
    }
};
}  // namespace

TEST_F(OrbitCamera, EnablingSnapsBehindAndAboveTheTargetPitchedDownTwenty) {
    struct Case { const char* pose; Vector3 at; float yaw; };
    // The second target faces along +x, so the camera belongs on its -x side, at about (-1.70,
    // 4.71, 2).
    for (const Case& c : {Case{R"({})", {0, 0, 0}, 0},
                          Case{R"({"position": [3, 1, 2], "rotation": [0, 90, 0]})", {3, 1, 2}, 90}}) {
        Load(CameraScene(R"("Player": "target")", c.pose));
        ExpectNear(Camera().position(), RestFor(c.at, c.yaw), c.pose, 1e-3f);
        EXPECT_NEAR(Camera().eulerAngles().x, 20, 1e-3f) << c.pose;
        EXPECT_NEAR(Camera().eulerAngles().y, c.yaw, 1e-3f) << c.pose;
        // The yaw and pitch read back before the first frame keep it there.
        Frame(8);
        ExpectNear(Camera().position(), RestFor(c.at, c.yaw), c.pose, 1e-3f);
    }
    ExpectNear(RestFor({0, 0, 0}, 0), {0, 3.71f, -4.70f}, "the figures of the level design", 0.01f);
}

TEST_F(OrbitCamera, TheCameraCoversFrameTimeTimesFollowSpeedOfTheWayAndLandsExactlyFromOne) {
    struct Case { const char* followSpeed; float fraction; };
    // The fraction is followSpeed / 64 held to the range 0 to 1: speed 5 covers 0.078 of the way,
    // 1000 would give 15.6 and counts as 1, and -3 counts as 0, so the camera stays put.
    for (const Case& c : {Case{"5", 5.0f / 64}, Case{"64", 1}, Case{"1000", 1}, Case{"-3", 0}}) {
        // From far away, where a plain blend of 1 would round off the goal.
        Load(CameraScene(std::string(R"("Player": "target", "followSpeed": )") + c.followSpeed,
                         R"({"position": [0, 0, 1000.3]})"));
        // Read back after the load, so the expected position is this start plus the fraction of
        // the way to the goal.
        const Vector3 from = Camera().position();
        Target().SetPosition({0, 0, 0.1f});
        Follow().ManualRotate({100, 0});  // the orbit turns to yaw 4: the rotation eases too
        Frame();
        // Worked out as the camera does, so that landing on it can be exact.
        const Vector3 goal = Vector3{0, 0, 0.1f} - (Quaternion::Euler(20, 4, 0) * Vector3::forward()) * 5 +
                             Vector3::up() * 2;
        ExpectNear(goal, RestFor({0, 0, 0.1f}, 4), "the orbit's goal", 1e-4f);
        ExpectNear(Camera().position(), from + (goal - from) * c.fraction, c.followSpeed, 1e-3f);
        EXPECT_NEAR(Camera().eulerAngles().y, 4 * c.fraction, 1e-3f) << c.followSpeed;
        if (c.fraction == 1) {
            // Exact equality on purpose: at a fraction of 1 the camera has to take the goal
            // itself, not a blend that rounds close to it.
            EXPECT_EQ(Camera().position(), goal) << c.followSpeed;
        }
    }
}

TEST_F(OrbitCamera, AWallOnABlockingLayerBringsTheCameraToItsSurfaceAndItEasesBackWhenItGoes) {
    struct Case { const char* wall; bool blocks; };
    for (const Case& c : {Case{"wall8", true}, Case{"wall9", false}}) {
        // The mask 256 is 1 << 8, so layer 8 blocks the view and layer 9 does not.
        Load(CameraScene(R"("Player": "target", "followSpeed": 64, "collisionLayer": {"value": 256})"));
        engine->FindById(c.wall)->SetActive(true);
        Frame();
        const Vector3 rest = RestFor({0, 0, 0}, 0);
        // The surface point on the ray from the target to the resting place, at z = -2.
        const Vector3 onWall = rest * (2 / (5 * kCos20));
        ExpectNear(Camera().position(), c.blocks ? onWall : rest, c.wall, 1e-3f);

        engine->FindById(c.wall)->SetActive(false);
        Frame();
        ExpectNear(Camera().position(), rest, c.wall, 1e-3f);
    }
}

TEST_F(OrbitCamera, ACameraOnItsTargetCastsNoRayAndLogsNothing) {
    struct Case { const char* height; uint64_t rays; };
    // With distance 0 the height is the whole offset from the target. An offset of 0 or 0.00001
    // counts as none and casts nothing, while 0.0001 casts one ray in each of the two frames.
    for (const Case& c : {Case{"0", 0}, Case{"0.00001", 0}, Case{"0.0001", 2}}) {
        Load(CameraScene(std::string(R"("Player": "target", "distance": 0, "followSpeed": 64,
                            "collisionLayer": {"value": -1}, "height": )") + c.height));
        engine->FindById("wall8")->SetActive(true);
        // Counted from after the load, so rays cast while the scene starts are left out.
        const uint64_t before = Physics::RaycastCount();
        Frame(2);
        EXPECT_EQ(Physics::RaycastCount() - before, c.rays) << c.height;
        const Vector3 goal = Target().position() + Vector3::up() * std::stof(c.height);
        EXPECT_EQ(Camera().position(), goal) << c.height;
        EXPECT_TRUE(Debug::Lines().empty()) << c.height;
    }
}

TEST_F(OrbitCamera, WithoutATargetTheCameraStaysAndItsFirstDragClampsAnUpwardTilt) {
    Load(CameraScene("", R"({})", R"({"position": [4, 5, 6], "rotation": [-10, 30, 0]})"));
    Frame(4);
    ExpectNear(Camera().position(), {4, 5, 6}, "no target", 1e-3f);
    EXPECT_NEAR(Camera().eulerAngles().x, 350, 1e-3f);  // the tilt reads back in [0, 360)

    GameObject& area = *engine->FindById("drag");
    // Pressing and dragging at the same point adds no turn, so what changes the pitch is the clamp
    // alone.
    PointerEvents::Down(area, {{0, 0}, {}, {0, 0}});
    PointerEvents::Drag(area, {{0, 0}, {}, {0, 0}});
    Follow().Player = &Target();
    // Makes the next frame land on the orbit's angles, so they can be read from the transform.
    SetFieldByName(Follow(), "followSpeed", 64);
    Frame();
    // The orbit starts from the 350 that was read back, not from -10, so the clamp brings it down
    // to the upper limit of 80. Taken as -10 it would have ended at the lower limit.
    EXPECT_NEAR(Camera().eulerAngles().x, 80, 1e-3f);
    EXPECT_NEAR(Camera().eulerAngles().y, 30, 1e-3f);
}

namespace {
enum class Pointer { down, drag, up };
struct PointerStep { Pointer kind; Vector2 at; };
struct DragCase {
    const char* what;
    std::vector<PointerStep> steps;
    float yaw, pitch;
    // Appended behind the other camera fields, so a non-empty value has to begin with a comma.
    const char* limits = "";
};
}  // namespace

TEST_F(OrbitCamera, DragsOnTheAreaTurnTheOrbitWithinThePitchLimits) {
    using enum Pointer;
    // At 0.04 degrees a pixel, 1000 pixels up would take the pitch from 20 to -20 and stops at 10;
    // 10000 down would reach 420 and stops at 80. In the two-step case, counting both steps from
    // the press would give 2 + 4 = 6 degrees instead of 4.
    const std::vector<DragCase> cases = {
        {"a pixel to the right turns 0.04 degrees", {{down, {0, 0}}, {drag, {100, 0}}}, 4, 20},
        {"each drag step counts from the last", {{down, {0, 0}}, {drag, {50, 0}}, {drag, {100, 0}}}, 4, 20},
        {"dragging up levels the view down to the limit", {{down, {0, 0}}, {drag, {0, 1000}}}, 0, 10},
        {"dragging down raises the pitch up to the limit", {{down, {0, 0}}, {drag, {0, -10000}}}, 0, 80},
        {"a drag without a pointer down", {{drag, {100, 100}}}, 0, 20},
        {"a drag after the pointer went up", {{down, {0, 0}}, {up, {0, 0}}, {drag, {100, 100}}}, 0, 20},
        {"limits given upside down still bound the pitch",
         {{down, {0, 0}}, {drag, {0, -10000}}}, 0, 15, R"(, "yMinLimit": 30, "yMaxLimit": 15)"},
    };
    for (const DragCase& c : cases) {
        Load(CameraScene(std::string(R"("Player": "target", "followSpeed": 64)") + c.limits));
        GameObject& area = *engine->FindById("drag");
        for (const PointerStep& s : c.steps) {
            // Only the pointer's position is filled in, so the turn has to come from the
            // difference between successive positions.
            const PointerEventData data{s.at, {}, {}};
            if (s.kind == down) PointerEvents::Down(area, data);
            if (s.kind == drag) PointerEvents::Drag(area, data);
            if (s.kind == up) PointerEvents::Up(area, data);
        }
        Frame();
        EXPECT_NEAR(Camera().eulerAngles().y, c.yaw, 1e-3f) << c.what;
        EXPECT_NEAR(Camera().eulerAngles().x, c.pitch, 1e-3f) << c.what;
    }
}

namespace {
struct SensitivityWitness {
    std::vector<std::string> heard;
    void First() { heard.push_back("first"); }
    void Second() { heard.push_back("second"); }
};
}  // namespace

TEST(CameraSensitivity, HandlersLeaveByEqualityAndARaiseWithNoneDoesNothing) {
    CameraFollow::DofireSensitivityChanged();  // nobody listens: nothing happens, nothing fails
    SensitivityWitness w;
    CameraFollow::OnSensitivityChanged.Add({&w, &SensitivityWitness::First});
    CameraFollow::OnSensitivityChanged.Add({&w, &SensitivityWitness::Second});
    CameraFollow::DofireSensitivityChanged();
    // Equality covers both the object and the method, so a newly made handler removes the matching
    // one and leaves Second in place.
    CameraFollow::OnSensitivityChanged.Remove({&w, &SensitivityWitness::First});  // made anew
    CameraFollow::DofireSensitivityChanged();
    // The event is static and the witness is local, so its last handler has to go before the test
    // returns.
    CameraFollow::OnSensitivityChanged.Remove({&w, &SensitivityWitness::Second});
    CameraFollow::DofireSensitivityChanged();
    EXPECT_EQ(w.heard, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_FALSE(CameraFollow::OnSensitivityChanged.HasHandlers());
}

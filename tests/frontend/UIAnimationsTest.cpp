/*
 * Checks the timing of three looping or staged UI animations by stepping frames and reading scale,
 * position and colour. 64 frames make one second, so the frame counts in the tests are positions
 * on each animation's timeline. Two of the animations follow the time scale and stop at 0, while
 * the pop-in runs in real time and is tested with the scale at 0. Since the time scale is global,
 * it is put back after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/AudioJournal.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frontend/UIAnimations/JellyButtonLoop.h"
#include "frontend/UIAnimations/LoopingAnimation.h"
#include "frontend/UIAnimations/SequentialImageScale.h"
#include "tests/support/EngineFixture.h"

namespace {
// The scale of 2 on "play" shows that the pulse multiplies the scene's scale instead of replacing
// it. A shake strength of 0 keeps "hop" at exact positions that can be compared. "pop" starts
// inactive so that a test decides the moment its sequence begins.
constexpr const char* kScene = R"({"objects": [
    {"id": "play", "transform": {"scale": [2, 2, 2]}, "components": [{"type": "JellyButtonLoop"}]},
    {"id": "hop", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, 100]}},
        {"type": "Image"}, {"type": "LoopingAnimation", "fields": {"shakeStrength": 0}}]},
    {"id": "pop", "active": false, "components": [{"type": "SequentialImageScale",
        "fields": {"images": ["pop.a", "pop.b"], "endObject": "pop.end", "scaleUpSound": "pop"}}]},
    {"id": "pop.a", "parent": "pop", "transform": {"position": [10, 20, 0]}, "components": [{"type": "RectTransform"}]},
    {"id": "pop.b", "parent": "pop", "components": [{"type": "RectTransform"}]},
    {"id": "pop.end", "parent": "pop"}]})";

class UIAnimationsTest : public EngineTest {
protected:
    void SetUp() override {
        WriteAsset("audioclips.json", R"({"pop": {"length": 0.2}})");
        StartEngine();
        WriteAsset("scenes/Menu.json", kScene);
        ASSERT_TRUE(engine->LoadSceneNow("Menu"));
    }
    // Left at 0, the scale would freeze the animations of the next test.
    void TearDown() override { Time::timeScale = 1; }
    GameObject& Object(const char* id) { return *engine->FindById(id); }
    float ScaleOf(const char* id) { return Object(id).transform().localScale().x; }
    // Seconds from now until the scale first equals `value` exactly, within `limit`.
    std::optional<double> UntilScale(const char* id, float value, double limit = 3) {
        // The value is tested before a frame runs, so a scale that already matches gives 0. Exact
        // comparison works because a step ends on its target itself and not merely near it.
        for (double t = 0; t <= limit; t += kFrame) {
            if (ScaleOf(id) == value) return t;
            Frame();
        }
        return std::nullopt;
    }
};
}  // namespace

TEST_F(UIAnimationsTest, TheJellyPulseStepsThroughItsScalesFromTheSceneScaleAndRests) {
    EXPECT_EQ(ScaleOf("play"), 2) << "the first frame of a step shows where it starts";
    struct Mark { float scale; double from, to; };
    double at = 0;
    // The scales are 2 times 1.15, 0.85, 1.05 and 1. The times add up from the start of the pulse,
    // and each upper bound leaves room for steps that end on whole frames.
    for (Mark m : {Mark{2.3f, 0.3, 0.36}, {1.7f, 0.6, 0.72}, {2.1f, 0.8, 0.95}, {2, 1.0, 1.15}}) {
        std::optional<double> t = UntilScale("play", m.scale);
        ASSERT_TRUE(t) << m.scale;
        at += *t;
        EXPECT_GE(at, m.from) << m.scale;
        EXPECT_LE(at, m.to) << m.scale;
    }
    // 28 frames are 0.44 s, still within the rest; 8 more make 0.56 s, past its end.
    Frame(28);  // the rest: half a second
    EXPECT_EQ(ScaleOf("play"), 2);
    Frame(8);
    EXPECT_GT(ScaleOf("play"), 2) << "the second pulse has begun";

    Time::timeScale = 0;
    Frame();
    // Read after one frame at time scale 0, so the 64 frames that follow are compared with a value
    // already at a standstill.
    const float frozen = ScaleOf("play");
    Frame(64);
    EXPECT_EQ(ScaleOf("play"), frozen);
}

TEST_F(UIAnimationsTest, ADisabledJellyFinishesItsStepAndAReEnableStartsOverFromTheRestScale) {
    auto& jelly = *Object("play").GetComponent<JellyButtonLoop>();
    // 10 frames are 0.16 s, about halfway through the first step of 0.3 s.
    Frame(10);
    jelly.SetEnabled(false);
    ASSERT_TRUE(UntilScale("play", 2.3f, 0.3)) << "the step under way finishes";
    Frame(64);
    EXPECT_EQ(ScaleOf("play"), 2.3f) << "no further step";

    jelly.SetEnabled(true);
    // The object stands at 2.3 when enabled again. Scaling from there would give 2.3 * 0.85 =
    // 1.955, so reaching 1.7 proves that the stored 2 is used.
    EXPECT_TRUE(UntilScale("play", 1.7f, 1)) << "the loop again, scaled from the rest scale taken at the start";
    EXPECT_TRUE(UntilScale("play", 2.1f, 1));

    ASSERT_TRUE(UntilScale("play", 2.3f, 2));
    Frame(5);  // shrinking in the second step of the next pulse
    const float shrinking = ScaleOf("play");
    Frame();
    // Confirms the scale really is falling; otherwise the growth checked after the restart would
    // not show that the old step is gone.
    ASSERT_LT(ScaleOf("play"), shrinking);
    Object("play").SetActive(false);
    Object("play").SetActive(true);
    const float restarted = ScaleOf("play");
    Frame(2);
    EXPECT_GT(ScaleOf("play"), restarted) << "only the fresh first step runs: the old one went with the object";
}

TEST_F(UIAnimationsTest, TheLoopingSequenceHopsPulsesFlashesAndFreezesAtScaleZero) {
    // The lambdas look the component up on each call, so they read the present value.
    auto y = [&] { return Object("hop").GetComponent<RectTransform>()->anchoredPosition.y; };
    auto green = [&] { return Object("hop").GetComponent<Image>()->color.g; };
    // The hop lifts y from 100 to 150 by the second second, and the later checks come 128 frames
    // apart. The 64 frames at time scale 0 do not count, so y is 150 again after 640 running
    // frames.
    Frame(128);
    EXPECT_FLOAT_EQ(y(), 150);
    Frame(128);
    EXPECT_FLOAT_EQ(ScaleOf("hop"), 1.2f);
    Frame(128);
    EXPECT_FLOAT_EQ(ScaleOf("hop"), 1);
    EXPECT_FLOAT_EQ(green(), 0);
    Time::timeScale = 0;
    Frame(64);
    EXPECT_FLOAT_EQ(green(), 0);
    Time::timeScale = 1;
    Frame(128);
    EXPECT_FLOAT_EQ(green(), 1);
    Frame(128);
    EXPECT_FLOAT_EQ(y(), 150) << "the next loop starts again from the beginning";
}

TEST_F(UIAnimationsTest, ImagesPopInOneBySecondInRealTimeThenShakeAndTheEndObjectPulses) {
    Time::timeScale = 0;
    Object("pop").SetActive(true);
    EXPECT_EQ(ScaleOf("pop.a"), 0);
    EXPECT_EQ(ScaleOf("pop.b"), 1) << "an image keeps its scale until its turn";
    EXPECT_EQ(ScaleOf("pop.end"), 0);
    EXPECT_EQ(AudioJournal::ClipNames(), std::vector<std::string>{"pop"}) << "on a source of its own, added";
    Frame(32);
    EXPECT_EQ(ScaleOf("pop.a"), 1);
    Frame(32);
    EXPECT_EQ(ScaleOf("pop.b"), 1);
    // Growth takes 32 frames, so the first frame of a turn gives 1/32. This is frame 65, just
    // after the one-second mark, and the image is full size again at frame 96.
    Frame();
    EXPECT_EQ(ScaleOf("pop.b"), 1.0f / 32) << "the second image's turn, a second after the enable";
    Frame(31);
    EXPECT_EQ(ScaleOf("pop.b"), 1);

    const Vector3 rest{10, 20, 0};
    // This reaches frame 129, just past 2 s. The offset is random, so only its limit of 10 on x
    // and y and the untouched z can be checked.
    Frame(33);  // half a second after the last image: the shake
    Vector3 a = Object("pop.a").transform().localPosition();
    EXPECT_FALSE(a == rest);
    EXPECT_LE(std::abs(a.x - 10), 10);
    EXPECT_LE(std::abs(a.y - 20), 10);
    EXPECT_EQ(a.z, 0);
    Frame(32);
    EXPECT_TRUE(Object("pop.a").transform().localPosition() == rest) << "back after the burst";

    // Now at frame 448, or 7 s: five seconds after the shaking began at 2 s. The end object then
    // grows until 8 s, which the next 65 frames just pass.
    Frame(287);
    EXPECT_EQ(ScaleOf("pop.end"), 0);
    Frame(65);
    EXPECT_EQ(ScaleOf("pop.end"), 1) << "grown over one second, five after the shaking began";
}

TEST_F(UIAnimationsTest, DeactivatingStopsThePopInAndAnEnableStartsItAnew) {
    Object("pop").SetActive(true);
    // 48 frames are 0.75 s: the first image finished at 0.5 s and the second is not due until 1 s.
    // The 64 inactive frames run past that point, so a sequence still going would have changed the
    // second image.
    Frame(48);
    Object("pop").SetActive(false);
    Frame(64);
    EXPECT_EQ(ScaleOf("pop.b"), 1) << "stopped before the second image's turn";
    EXPECT_EQ(ScaleOf("pop.a"), 1);
    Object("pop").SetActive(true);
    EXPECT_LT(ScaleOf("pop.a"), 0.1f) << "the first image again";
    EXPECT_EQ(ScaleOf("pop.end"), 0);
}

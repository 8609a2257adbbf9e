/*
 * Runs two small scenes built as JSON text. In the first a ball falls on a post, and a panel is
 * followed through its pop-up until it is hidden and back in its old place. In the second a car is
 * moved in and out of a finish trigger, while a counter listening on the coin events records the
 * payments and the cameras, sparks, banner and drag are checked against the clock. Times add up
 * across the calls of a test.
 */
#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "tests/gameplay/LevelSceneFixture.h"

namespace {
// A post with one popup panel, and a ball dropped on it.
const std::string kPopupScene = R"({"objects": [
    {"id": "panel", "active": false, "transform": {"scale": [0, 0, 0]},
     "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [100, 50]}}]},)" + SourceObject("pop") + R"(,
    {"id": "post", "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 2]}},
        {"type": "collision", "fields": {"panels": ["panel"], "sound": "pop"}}]},
    {"id": "ball", "transform": {"position": [0, 0.8, 0]},
     "components": [{"type": "SphereCollider", "fields": {"radius": 0.25}}, {"type": "Rigidbody"}]}]})";
}  // namespace

class Popup : public LevelSceneTest {};

TEST_F(Popup, ABumpPopsAPanelUpThenAwayAndPutsItBackAfterPointEightSeconds) {
    Load(kPopupScene);
    // The ball's underside starts at 0.8 - 0.25 = 0.55 and the post's top is at 0.5, so the bump
    // comes early; the limit of 64 frames keeps a missed bump from looping forever.
    for (int i = 0; i < 64 && !Active("panel"); ++i) Frame();
    ASSERT_TRUE(Active("panel"));
    EXPECT_EQ(Plays("pop"), 1);
    Transform& t = Object("panel").transform();
    auto& rect = Get<RectTransform>("panel");
    Seconds(0.375);
    EXPECT_NEAR(t.localScale().x, 1, 0.05f);  // popped up, not yet moving
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 100);
    Seconds(0.2);
    EXPECT_LT(rect.anchoredPosition.x, 100);  // on its way to the centre, shrinking
    // 0.375 + 0.2 + 0.25 = 0.825 s, just past the end at 0.8.
    Seconds(0.25);
    EXPECT_FALSE(Active("panel"));
    EXPECT_EQ(rect.anchoredPosition, (Vector2{100, 50}));
    EXPECT_EQ(t.localScale(), Vector3::zero());
}

namespace {
// With `body` the car gets a kinematic Rigidbody free of gravity, so it stays where the test puts
// it; without one there is no drag to change.
std::string FinishScene(bool body) {
    return std::string(R"({"objects": [
        {"id": "sparks", "active": false}, {"id": "banner"}, {"id": "carCam"}, {"id": "finishCam", "active": false},)") +
           SourceObject("fanfare") + R"(,
        {"id": "finish", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 2, 2]}},
            {"type": "CompleteTrigger", "fields": {"winParticles": "sparks", "ui": "banner", "audio": "fanfare",
             "carCam": "carCam", "mycam": "finishCam"}}]},
        {"id": "car", "tag": "Car", "transform": {"position": [0, 0, -10]}, "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 1, 2]}})" +
           (body ? R"(, {"type": "Rigidbody", "fields": {"useGravity": false, "isKinematic": true}})" : "") + R"(]}]})";
}

struct Coins {
    int paid = 0;
    int animated = 0;
    void Add(int amount) { paid += amount; }
    void Animate() { ++animated; }
};
}  // namespace

class Finish : public LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        // The events are static and outlast the fixture, so TearDown has to remove the same object
        // and method pairs before coins is destroyed.
        EventManager::OnAddcoin.Add({&coins, &Coins::Add});
        EventManager::OnAnimateCoin.Add({&coins, &Coins::Animate});
    }
    void TearDown() override {
        EventManager::OnAddcoin.Remove({&coins, &Coins::Add});
        EventManager::OnAnimateCoin.Remove({&coins, &Coins::Animate});
    }
    Coins coins;
};

TEST_F(Finish, EveryEntryPaysFiftyAndTheFinishCameraGoesFiveSecondsAfterTheFirst) {
    Load(FinishScene(true));
    Move("car", {0, 0, 0});
    EXPECT_EQ(coins.paid, 50);
    EXPECT_TRUE(Active("sparks"));
    EXPECT_FALSE(Active("carCam"));
    EXPECT_TRUE(Active("finishCam"));
    EXPECT_FLOAT_EQ(Get<Rigidbody>("car").drag, 4);
    Seconds(1);
    // Out and in again, for a second payment.
    Move("car", {0, 0, -10});
    Move("car", {0, 0, 0});
    EXPECT_EQ(coins.paid, 100);
    EXPECT_EQ(coins.animated, 2);
    Seconds(1);
    EXPECT_FALSE(Active("banner"));
    Seconds(3);  // five seconds after the first entry
    // Only about four seconds have gone since the second entry, so that entry did not restart the
    // wait.
    EXPECT_FALSE(Active("finishCam"));
    EXPECT_FALSE(Active("sparks"));
    EXPECT_FLOAT_EQ(Get<Rigidbody>("car").drag, 0.01f);
    EXPECT_FALSE(Active("carCam"));  // nothing brings it back
}

TEST_F(Finish, AVehicleWithoutABodyStillPaysAndSwitchesTheCamera) {
    Load(FinishScene(false));
    Move("car", {0, 0, 0});
    EXPECT_EQ(coins.paid, 50);
    EXPECT_TRUE(Active("finishCam"));
    Seconds(5.1);
    EXPECT_FALSE(Active("finishCam"));
    // The missing Rigidbody has to pass quietly both on entry and when the wait ends.
    EXPECT_FALSE(Debug::Contains("MissingReferenceError"));
}

/*
 * Checks two things the player works from inside a trigger volume: a lift with start, pause and
 * resume buttons, and a cage that one button closes and opens. Entering the volume brings up a
 * button, and pressing it hides that button until the next entry, so the helpers Visit and Press
 * first move the player out to x = 10 and then back to the origin. The lift tests call the lift's
 * methods directly, while the cage tests press the real button. Movement, sounds and labels are
 * then read from the scene.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/Mechanics/Lifts/PauseAndplayAnimation.h"
#include "gameplay/Mechanics/PlayerLockUnlockBtn.h"
#include "tests/gameplay/LevelSceneFixture.h"

namespace {
// "Up" climbs 8 units in 4 s, so 2 units a second. The tests ask for more than 1 after a second,
// which leaves room for the change from "Down".
constexpr const char* kLiftAnimator = R"({"parameters": [{"name": "startlift", "type": "bool"}],
    "states": [{"name": "Down", "length": 1, "transitions": [{"to": "Up", "conditions": [{"parameter": "startlift", "is": true}]}]},
               {"name": "Up", "length": 4, "keys": {"": [{"time": 0, "position": [0, 0, 0]}, {"time": 4, "position": [0, 8, 0]}]}}]})";

// All three buttons start inactive, so one that is seen active was brought up by the lift. The
// volume reaches 1 unit each way from the origin, far from the player's start at x = 10.
const std::string kLiftScene = R"({"objects": [
    {"id": "start", "active": false}, {"id": "pause", "active": false}, {"id": "resume", "active": false},
    {"id": "leverUp", "active": false}, {"id": "leverDown"},)" + SourceObject("click") + "," + SourceObject("motor") + R"(,
    {"id": "cabin", "components": [{"type": "Animator", "fields": {"controller": "Lift"}}]},
    {"id": "lift", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
        {"type": "PauseAndplayAnimation", "fields": {"animator": "cabin", "startbtn": "start", "pausebtn": "pause",
         "resumebtn": "resume", "button": "click", "playLift": "motor", "liverOn": "leverUp", "liverOff": "leverDown"}}]},
    {"id": "player", "tag": "Player", "transform": {"position": [10, 0, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]}]})";

class Lift : public LevelSceneTest {
protected:
    void SetUp() override {
        // The engine has to run before the animator asset is written, and that asset has to exist
        // before the scene that names it is loaded.
        LevelSceneTest::SetUp();
        WriteAsset("animators/Lift.json", kLiftAnimator);
        Load(kLiftScene);
        lift = &Get<PauseAndplayAnimation>("lift");
    }
    // Leaves and enters again; returns the one button shown.
    std::string Visit() {
        Move("player", {10, 0, 0});
        Move("player", {0, 0, 0});
        // Joins the names of all active buttons, so two at once would read like "startpause" and
        // none would be an empty string; either fails the comparison.
        std::string shown;
        for (const char* b : {"start", "pause", "resume"})
            if (Active(b)) shown += b;
        return shown;
    }
    float CabinY() { return Object("cabin").transform().position().y; }
    PauseAndplayAnimation* lift = nullptr;
};
}  // namespace

TEST_F(Lift, EachVisitShowsTheOneButtonThatFitsAndAPressOnlyHidesItself) {
    EXPECT_EQ(Visit(), "start");
    lift->StartLift();
    EXPECT_FALSE(Active("start"));
    EXPECT_FALSE(Active("pause"));  // the next button waits for the next visit
    EXPECT_TRUE(Active("leverUp"));
    EXPECT_FALSE(Active("leverDown"));
    EXPECT_EQ(Visit(), "pause");
    lift->StopLift();
    EXPECT_EQ(Visit(), "resume");
    lift->ResumeLift();
    EXPECT_EQ(Visit(), "pause");
    lift->ResetLift();
    // Resetting doesn't make the lift count as new: the visit offers pause and not start.
    EXPECT_EQ(Visit(), "pause");  // still started
    Move("player", {10, 0, 0});
    EXPECT_EQ(Visit(), "pause");
}

TEST_F(Lift, PausedTheCabinHoldsAndASecondPauseChangesNothingResumeGoesOn) {
    lift->StartLift();
    Seconds(1);
    float y = CabinY();
    EXPECT_GT(y, 1);
    lift->StopLift();
    EXPECT_FALSE(Get<AudioSource>("motor").isPlaying());
    // Counted after the first pause, so the later total of one more stands for the resume alone;
    // the repeated pause and the repeated resume must stay silent.
    int clicks = Plays("click");
    lift->StopLift();  // already paused: the saved speed stays 1
    EXPECT_EQ(Plays("click"), clicks);
    Seconds(1);
    EXPECT_FLOAT_EQ(CabinY(), y);
    lift->ResumeLift();
    EXPECT_TRUE(Get<AudioSource>("motor").isPlaying());
    Seconds(1);
    // This also guards the saved speed: had the second pause stored the current speed of 0,
    // resuming would restore 0 and the cabin would hang still.
    EXPECT_GT(CabinY(), y + 1);
    lift->ResumeLift();  // not paused: nothing
    EXPECT_EQ(Plays("click"), clicks + 1);
}

namespace {
// The base starts with a z scale of 0, which is the open cage; closing stretches it to 1.
const std::string kCageScene = R"({"objects": [
    {"id": "base", "transform": {"scale": [1, 1, 0]}},
    {"id": "label", "components": [{"type": "Text", "fields": {"text": "lock"}}]},
    {"id": "cageButton", "active": false, "components": [{"type": "Button"}]},)" + SourceObject("clank") + R"(,
    {"id": "cage", "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
        {"type": "PlayerLockUnlockBtn", "fields": {"PlayerLockedBase": "base", "LockUnlockButton": "cageButton",
         "buttontext": "label", "PlayerLockedAudioSource": "clank"}}]},
    {"id": "player", "tag": "Player", "transform": {"position": [10, 0, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]}]})";
}

class Cage : public LevelSceneTest {
protected:
    // Needs the cage scene loaded, which each test does itself. The button is inactive until the
    // player enters, so both moves come before the press.
    void Press() {
        Move("player", {10, 0, 0});
        Move("player", {0, 0, 0});
        ASSERT_TRUE(Get<Button>("cageButton").Press());
    }
    float Closed() { return Object("base").transform().localScale().z; }
};

TEST_F(Cage, TheFirstPressClosesTheSecondOpensAndTheButtonComesBackOnlyOnTheNextEntry) {
    Load(kCageScene);
    Press();
    EXPECT_FALSE(Active("cageButton"));
    // The label names what the next press will do, and it has changed before the cage has finished
    // closing.
    EXPECT_EQ(Get<Text>("label").text, "Unlock");
    // A little over 2 s, enough for the base to reach its full scale.
    Seconds(2.1);
    EXPECT_FLOAT_EQ(Closed(), 1);
    EXPECT_FALSE(Active("cageButton"));
    Press();
    EXPECT_EQ(Get<Text>("label").text, "lock");
    Seconds(2.1);
    EXPECT_FLOAT_EQ(Closed(), 0);
    EXPECT_EQ(Plays("clank"), 2);
}

TEST_F(Cage, AfterBeingSwitchedOffAndOnAPressStillTogglesOnce) {
    Load(kCageScene);
    auto& cage = Get<PlayerLockUnlockBtn>("cage");
    cage.SetEnabled(false);
    // Switching on binds the button again. If switching off had left the first binding, one press
    // would toggle twice: two clanks and the label back at "lock".
    cage.SetEnabled(true);
    Press();
    EXPECT_EQ(Plays("clank"), 1);
    EXPECT_EQ(Get<Text>("label").text, "Unlock");
    cage.SetEnabled(false);
    Move("player", {10, 0, 0});
    // Shown by hand, because the test needs an active button while the cage is off.
    Object("cageButton").SetActive(true);
    Get<Button>("cageButton").Press();
    EXPECT_EQ(Plays("clank"), 1);  // unbound while off
}

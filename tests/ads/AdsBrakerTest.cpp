/*
 * Checks the level's ad break by stepping a simulated clock and reading back its timer label, its
 * two panels and the play speed. Each test builds a scene, switches the break on and then runs
 * frames, because the count begins with enabling. A break shows itself as a time scale of zero, so
 * the helpers and tests use that global both as the signal that one has begun and as the means to
 * resume play. Resets and pauses reach the component through global events rather than direct
 * calls.
 */
#include <nlohmann/json.hpp>

#include "ads/AdsHandler/AdsBraker.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "core/EventManager.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "tests/ads/AdsScene.h"

namespace {
constexpr int kSecond = 64;  // frames
}

// The level's ad break beside the first scene's ad manager: inactive at load, as the level
// holds it until the tutorial lets it in.
class AdsBrakerTest : public AdsScene {
protected:
    void Load(bool withManager = true) {
        nlohmann::json scene =
            withManager ? nlohmann::json::parse(Scene()) : nlohmann::json{{"objects", nlohmann::json::array()}};
        // Both panels start hidden, so a panel found up later was raised by the break itself.
        for (const char* id : {"inter", "reward"}) scene["objects"].push_back({{"id", id}, {"active", false}});
        scene["objects"].push_back({{"id", "timer"}, {"components", {{{"type", "Text"}}}}});
        // The timer object serves as both the panel and the text, so switching the timer panel off
        // also hides the label that the tests read.
        scene["objects"].push_back({{"id", "braker"},
                                    {"active", false},
                                    {"components",
                                     {{{"type", "AdsBraker"},
                                       {"fields",
                                        {{"interstitialPanel", "inter"},
                                         {"rewardPanel", "reward"},
                                         {"timerpanel", "timer"},
                                         {"timerText", "timer"}}}}}}});
        AdsScene::Load(scene.dump());
    }

    void Enable(bool on = true) { engine->FindById("braker")->SetActive(on); }
    bool Up(const char* id) { return engine->FindById(id)->activeSelf(); }
    std::string Label() { return engine->FindById("timer")->GetComponent<Text>()->text; }
    // The panel that is up, "" for none.
    std::string Panel() { return Up("inter") ? "inter" : Up("reward") ? "reward" : ""; }
    // Runs to the frame a break begins (within `seconds`), true when one did.
    bool RunToBreak(int seconds = 45) {
        // The extra frame gives slack at the boundary: 45 seconds allow 45 * 64 + 1 = 2881 frames,
        // and a break from a fresh count falls on frame 2880.
        for (int i = 0; i < seconds * kSecond + 1; ++i) {
            Frame();
            if (Time::timeScale == 0) return true;
        }
        return false;
    }
};

TEST_F(AdsBrakerTest, CountsDownOneLabelPerSecondAndBreaksByTurnsEvery45Seconds) {
    Load();
    Enable();
    EXPECT_EQ(Label(), "00:45");
    Frame(kSecond - 1);
    EXPECT_EQ(Label(), "00:45");
    Frame();
    EXPECT_EQ(Label(), "00:44");
    // One second has already been counted, so 43 more bring the label from 00:44 to 00:01. The
    // last second then ends in the break instead of a 00:00 label.
    Frame(43 * kSecond);
    EXPECT_EQ(Label(), "00:01");
    Frame(kSecond - 1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Panel(), "");
    Frame();
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(Panel(), "inter");
    EXPECT_EQ(Label(), "00:45");
    Frame(10 * kSecond);
    EXPECT_EQ(Label(), "00:45") << "the break holds the count";

    Debug::ClearCapture();
    // Showing the ad is what ends the break here: it takes the panel down and sets the time scale
    // back to 1, so the next count can run.
    engine->FindById("braker")->GetComponent<AdsBraker>()->ShowInterstitialAd();
    EXPECT_EQ(Count("Inters Mediation Show Call"), 1);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Panel(), "");

    ASSERT_TRUE(RunToBreak());
    EXPECT_EQ(Panel(), "reward");
    // Play is resumed by hand. With the scale still at zero, RunToBreak would return true on its
    // first frame and report the old break again.
    Time::timeScale = 1;
    ASSERT_TRUE(RunToBreak());
    EXPECT_EQ(Panel(), "inter");
}

TEST_F(AdsBrakerTest, AResetClampsTheCountAndResumesPlayAfterTheRunningSecond) {
    struct Case {
        int value;
        const char* next;  // the label once the running second ends; "" for a break
    };
    // The reset comes halfway through a second and the rest of that second still counts: 60 is cut
    // to 45 and then shows 00:44, 10 shows 00:09, while 0 and -5 lead straight to a break, whose
    // label is back at 00:45.
    for (Case c : {Case{60, "00:44"}, {10, "00:09"}, {0, ""}, {-5, ""}}) {
        SCOPED_TRACE(c.value);
        // The cases that end in a break leave the scale at zero, which would freeze the count of
        // the next case.
        Time::timeScale = 1;
        Load();
        Enable();
        Frame(kSecond / 2);
        Time::timeScale = 0.5f;
        EventManager::DoFireResetAdsCounter(c.value);
        EXPECT_EQ(Time::timeScale, 1);
        Frame(kSecond / 2);
        EXPECT_EQ(Label(), *c.next ? c.next : "00:45");
        EXPECT_EQ(Time::timeScale, *c.next ? 1 : 0);
        EXPECT_EQ(Panel(), *c.next ? "" : "inter");
    }
}

TEST_F(AdsBrakerTest, AResetDuringABreakResumesPlayAndLeavesThePanelUp) {
    Load();
    Enable();
    ASSERT_TRUE(RunToBreak());
    EventManager::DoFireResetAdsCounter(40);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(Panel(), "inter");
    // The count runs on from the reset value although the panel is still up: 40 less one full
    // second gives 00:39.
    Frame(kSecond);
    EXPECT_EQ(Label(), "00:39");
}

TEST_F(AdsBrakerTest, APauseDuringTheRunningSecondStillCountsThatSecondThenHolds) {
    Load();
    Enable();
    Frame(kSecond / 2);
    EventManager::DoFirePauseAddBraker(true);
    // Fifty seconds is longer than a whole count, so a pause that failed to hold would have led to
    // a break by now.
    Frame(50 * kSecond);
    EXPECT_EQ(Label(), "00:45") << "paused steps write no label";
    EXPECT_EQ(Time::timeScale, 1);
    EventManager::DoFirePauseAddBraker(false);
    // One frame is enough, because the second that was running at the pause had long since elapsed
    // and only its label was waiting.
    Frame();
    EXPECT_EQ(Label(), "00:44");
    ASSERT_TRUE(RunToBreak(44));
}

TEST_F(AdsBrakerTest, ReEnablingRestartsTheCountAndKeepsTheTurns) {
    Load();
    Enable();
    ASSERT_TRUE(RunToBreak());
    Time::timeScale = 1;
    Frame(10 * kSecond);
    EXPECT_EQ(Label(), "00:35");
    Enable(false);
    Time::timeScale = 0.5f;
    EventManager::DoFireResetAdsCounter(5);
    EXPECT_EQ(Time::timeScale, 0.5f) << "a disabled break hears no reset";
    Time::timeScale = 1;
    Enable();
    EXPECT_EQ(Label(), "00:45");
    // This runs 44 * 64 + 1 = 2817 frames without a break. The next call reaches frame 2880 on its
    // 63rd frame, which proves a full 45 seconds since the break was enabled again.
    ASSERT_FALSE(RunToBreak(44));
    ASSERT_TRUE(RunToBreak(1));
    EXPECT_EQ(Panel(), "reward");
}

TEST_F(AdsBrakerTest, WithAdsOffItSwitchesItselfAndItsTimerOff) {
    Load();
    // The flag is cleared while the break is still inactive, so it is already off when the
    // component is enabled.
    RemoteConfig::SetIsAddEnable(false);
    Enable();
    EXPECT_FALSE(Up("braker"));
    EXPECT_FALSE(Up("timer"));
    EXPECT_FALSE(RunToBreak(50));
}

TEST_F(AdsBrakerTest, WithoutAnAdManagerNothingCounts) {
    Load(false);
    Enable();
    EXPECT_FALSE(RunToBreak(50));
}

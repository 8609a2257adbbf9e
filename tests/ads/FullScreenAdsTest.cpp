/*
 * Checks how the ad manager loads, shows and pays out mediation interstitials and rewarded ads.
 * The tests ask for ads through the station component, while MediationScript plays the network's
 * part by loading, failing, displaying, rewarding or dismissing an ad unit on command. Results are
 * read from the captured log, the record of network calls, the station's counters and the static
 * flags of Ads_Manager. A load must be outstanding before it can be completed or failed, so the
 * order of script calls matters. Time moves in frames of 1/64 s, and the last test swaps the
 * script for a simulated network.
 */
#include <gmock/gmock.h>

#include <vector>

#include "engine/Application.h"
#include "engine/Time.h"
#include "services/Services.h"
#include "tests/ads/FullScreenAdsScene.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Lines = std::vector<std::string>;

namespace {
// TEST_F takes the suite's name from the fixture class, so an empty subclass is enough to name
// this suite while the helpers stay in the shared scene.
class FullScreenAds : public FullScreenAdsScene {};
}  // namespace

TEST_F(FullScreenAds, AFailedLoadRetriesAfterADoublingDelayUpTo64SecondsAndWaitsWhilePaused) {
    for (bool rewarded : {false, true}) {
        // A new engine per format means the rewarded pass begins with its own first delay of 2 s
        // and its own line counts.
        engine.reset();
        StartEngine();
        Start();
        const std::string unit = rewarded ? Rewarded() : Inter();
        auto loads = [&] { return rewarded ? RewardedLoads() : InterLoads(); };
        // Fails the outstanding load, then checks the retry to the exact frame. For 2 s it runs
        // 127 frames with no new request, and frame 128 must send one. That new request is the one
        // the next call fails, so calls can be chained.
        auto failAndWait = [&](int seconds) {
            const int before = loads();
            ASSERT_TRUE(MediationScript::FailLoad(unit, MediationErrorCode::NoFill));
            Frame(seconds * 64 - 1);
            EXPECT_EQ(loads(), before) << seconds << " s, rewarded " << rewarded;
            Frame();
            EXPECT_EQ(loads(), before + 1) << seconds << " s, rewarded " << rewarded;
        };
        // The delay doubles from 2 s and reaches 64 s at the sixth failure; the seventh failure,
        // again at 64, proves the cap, since another doubling would give 128.
        for (int seconds : {2, 4, 8, 16, 32, 64, 64}) failAndWait(seconds);
        EXPECT_EQ(Count(rewarded ? "Rewarded ad failed to load with error code: NoFill"
                                 : "Interstitial failed to load with error code: NoFill"),
                  7);

        // A success starts the back-off over.
        ASSERT_TRUE(MediationScript::Load(unit));
        // The load completed here is the one the last retry sent.
        EXPECT_EQ(Count(rewarded ? "Rewarded ad loaded" : "Interstitial loaded"), 1);
        // The ad has to be shown and dismissed to get a new load outstanding, because a held ad
        // leaves nothing for the next failure to act on.
        rewarded ? Station().AskRewarded() : Station().AskInterstitial();
        ASSERT_TRUE(MediationScript::Dismiss(unit));  // its dismissal asks for the next one
        // Without the reset by the successful load, this retry would still wait 64 s and the check
        // at 2 s would fail.
        failAndWait(2);

        // Paused, the retry waits; it comes 4 s of play later.
        const int before = loads();
        // This is the second failure since the success, so its delay is 4 s, or 256 frames.
        ASSERT_TRUE(MediationScript::FailLoad(unit, MediationErrorCode::NetworkError));
        Time::timeScale = 0;
        // 100 s of frames pass at time scale 0, far beyond the 4 s delay, so a retry timed by real
        // time would show up here.
        Frame(64 * 100);
        EXPECT_EQ(loads(), before);
        Time::timeScale = 1;
        // The full 4 s are still owed after the pause: 255 frames bring nothing and the next one
        // brings the request.
        Frame(4 * 64 - 1);
        EXPECT_EQ(loads(), before);
        Frame();
        EXPECT_EQ(loads(), before + 1);
    }
}

TEST_F(FullScreenAds, ARetryDueOfflineAsksNothingAndTheChainStops) {
    Start();
    ASSERT_TRUE(MediationScript::FailLoad(Inter(), MediationErrorCode::NoFill));
    const int before = InterLoads();
    Offline();
    // Runs to the frame where the first retry falls due, 2 s after the failure, with the
    // connection already gone.
    Frame(2 * 64);
    Application::internetReachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    // 200 s is more than three times the longest delay, so a retry that had merely been put off
    // would have come by now.
    Frame(200 * 64);
    EXPECT_EQ(InterLoads(), before);
    EXPECT_EQ(Count("Load Inters Mediation"), 0);
    // No call is left scheduled either, which shows that the chain ended instead of waiting for
    // the connection.
    EXPECT_FALSE(Manager().IsInvoking("LoadInterstitial"));
}

TEST_F(FullScreenAds, EachShowCallFollowsTheAdsFlagTheReadyAdAndTheConnection) {
    enum class Call { Interstitial, InterstitialReward, Rewarded };
    // One row holds the request, the three conditions it meets, the exact log lines it must give,
    // and whether an ad is shown or the notice appears.
    struct Case {
        Call call;
        bool adsFlag, ready, online;
        Lines lines;
        bool shown, notice;
    };
    const Lines none;
    const Lines interShown = {"Inters Mediation Show Call", "Inters Mediation Will Display"};
    // The lists for a missing ad have three lines, the last being the new load request. The load
    // check below relies on that length, so a change in the number of lines here also changes what
    // it expects.
    const Lines interMissing = {"Inters Mediation Show Call", "Inters Mediation Not Loaded", "Load Inters Mediation"};
    const Lines rInterShown = {"Rewarded Inters Mediation Show Call", "Rewarded Inters Mediation Will Display"};
    const Lines rInterMissing = {"Rewarded Inters Mediation Show Call", "Rewarded Inters Mediation Not Loaded",
                                 "Load Inters Mediation"};
    const Lines rewardShown = {"Reward Mediation Show Call", "Reward Mediation Will Display"};
    const Lines rewardMissing = {"Reward Mediation Show Call", "Reward Mediation Not Loaded", "Load Reward Mediation"};
    // The ads flag blocks just the plain interstitial; both reward requests ignore it. Being
    // offline blocks all three, even with an ad ready. The notice appears when a rewarded request
    // shows nothing, whereas an interstitial request fails without one.
    const std::vector<Case> cases = {
        {Call::Interstitial, true, true, true, interShown, true, false},
        {Call::Interstitial, true, false, true, interMissing, false, false},
        {Call::Interstitial, true, true, false, none, false, false},
        {Call::Interstitial, true, false, false, none, false, false},
        {Call::Interstitial, false, true, true, none, false, false},
        {Call::Interstitial, false, false, true, none, false, false},
        {Call::Interstitial, false, true, false, none, false, false},
        {Call::InterstitialReward, true, true, true, rInterShown, true, false},
        {Call::InterstitialReward, true, false, true, rInterMissing, false, false},
        {Call::InterstitialReward, true, true, false, none, false, false},
        {Call::InterstitialReward, false, true, true, rInterShown, true, false},
        {Call::InterstitialReward, false, false, true, rInterMissing, false, false},
        {Call::InterstitialReward, false, false, false, none, false, false},
        {Call::Rewarded, true, true, true, rewardShown, true, false},
        {Call::Rewarded, true, false, true, rewardMissing, false, true},
        {Call::Rewarded, true, true, false, none, false, true},
        {Call::Rewarded, false, true, true, rewardShown, true, false},
        {Call::Rewarded, false, false, true, rewardMissing, false, true},
        {Call::Rewarded, false, true, false, none, false, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The checks read static flags, so every row needs a fresh start: row 1 expects
        // OppenApp_Not_Shown to be false right after row 0 has set it.
        engine.reset();
        StartEngine();
        Start({{"IsAdShow", c.adsFlag}});
        const bool rewarded = c.call == Call::Rewarded;
        const std::string unit = rewarded ? Rewarded() : Inter();
        // Either branch settles the load left open by Start. No frame runs from here to the
        // checks, so the retry that follows a failure cannot add to the load count.
        if (c.ready)
            ASSERT_TRUE(MediationScript::Load(unit));
        else
            ASSERT_TRUE(MediationScript::FailLoad(unit, MediationErrorCode::NoFill));
        // The connection drops after the load is settled, which allows the rows where an ad is
        // ready but the player is offline.
        if (!c.online) Offline();
        Debug::ClearCapture();
        const int loadsBefore = rewarded ? RewardedLoads() : InterLoads();

        if (c.call == Call::Interstitial) Station().AskInterstitial();
        if (c.call == Call::InterstitialReward) Station().AskInterstitialReward();
        if (rewarded) Station().AskRewarded();

        EXPECT_THAT(Texts(), ElementsAreArray(c.lines)) << "case " << i;
        EXPECT_EQ(Calls((rewarded ? "ShowRewardedAd " : "ShowInterstitial ") + unit), c.shown ? 1 : 0) << "case " << i;
        // Three expected lines stand for a missing ad, which must send one new load; no lines or
        // two lines mean no load.
        EXPECT_EQ((rewarded ? RewardedLoads() : InterLoads()) - loadsBefore, c.lines.size() == 3 ? 1 : 0)
            << "case " << i;
        EXPECT_EQ(NoticeShown(), c.notice) << "case " << i;
        // Only a shown plain or rewarded ad keeps the next return to the app free of an ad.
        EXPECT_EQ(Ads_Manager::OppenApp_Not_Shown, c.shown && c.call != Call::InterstitialReward) << "case " << i;
        EXPECT_EQ(Ads_Manager::interReward, c.shown && c.call == Call::InterstitialReward) << "case " << i;
    }
}

TEST_F(FullScreenAds, WithoutTheFormatsSetUpARewardRequestFindsNoAdReady) {
    Start({{"IsAdShow", true}}, false);
    // The loads are sent by hand, so the network holds an ad for both units, and yet both reward
    // requests below must answer that nothing is loaded.
    Manager().LoadInterstitial();
    Manager().LoadRewardedVideo();
    ASSERT_TRUE(MediationScript::Load(Inter()));
    ASSERT_TRUE(MediationScript::Load(Rewarded()));
    Debug::ClearCapture();
    Station().AskInterstitialReward();
    Station().AskRewarded();
    EXPECT_THAT(Texts(), ElementsAre("Rewarded Inters Mediation Show Call", "Rewarded Inters Mediation Not Loaded",
                                     "Load Inters Mediation", "Reward Mediation Show Call",
                                     "Reward Mediation Not Loaded", "Load Reward Mediation"));
    EXPECT_TRUE(NoticeShown());
    EXPECT_FALSE(Ads_Manager::interReward);
    Station().AskInterstitial();  // a plain one still shows
    EXPECT_EQ(Calls("ShowInterstitial " + Inter()), 1);
}

TEST_F(FullScreenAds, AnInterstitialRewardIsPaidOnDismissalBeforePlayResumesAndTheAdBreakStartsOver) {
    // The 45 set here must come back as the counter passed to the ad-break reset.
    Start({{"IsAdShow", true}, {"AdsBrakeTime", 45}});
    ASSERT_TRUE(MediationScript::Load(Inter()));
    Time::timeScale = 0;  // the ad break froze play
    Station().AskInterstitialReward();
    ASSERT_TRUE(MediationScript::Display(Inter()));
    Debug::ClearCapture();
    ASSERT_TRUE(MediationScript::Dismiss(Inter()));

    // The order is the point: the reward is paid first, then the dismissal is logged, then the
    // next load goes out.
    EXPECT_THAT(Texts(), ElementsAre("Give Reward On Inter Dismissed", "station: paid", "Interstitial dismissed",
                                     "Load Inters Mediation"));
    EXPECT_EQ(Station().rewards, 1);
    // The station noted time scale 0 and no resets when it was paid, and both have changed by now.
    // That places the payment before play resumes and before the ad break starts over.
    EXPECT_EQ(Station().timeScaleAtReward, 0);
    EXPECT_EQ(Station().resetsAtReward, 0);
    EXPECT_EQ(Station().resets, 1);
    EXPECT_EQ(Station().lastReset, 45);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(Ads_Manager::interReward);
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);

    // The next plain interstitial pays nothing.
    ASSERT_TRUE(MediationScript::Load(Inter()));
    Station().AskInterstitial();
    ASSERT_TRUE(MediationScript::Dismiss(Inter()));
    // The count stays at 1 while the resets go to 2: a dismissal restarts the ad break with or
    // without a reward.
    EXPECT_EQ(Station().rewards, 1);
    EXPECT_EQ(Station().resets, 2);
}

TEST_F(FullScreenAds, AnInterstitialRewardThatFailsToDisplayIsDroppedNotPaidByTheNextInterstitial) {
    Start();
    ASSERT_TRUE(MediationScript::Load(Inter()));
    Station().AskInterstitialReward();
    Debug::ClearCapture();
    ASSERT_TRUE(MediationScript::FailDisplay(Inter(), MediationErrorCode::AdDisplayFailed));
    EXPECT_THAT(Texts(),
                ElementsAre("Interstitial failed to display with error code: AdDisplayFailed", "Load Inters Mediation"));
    // The flag has to be cleared on a display failure, or the next plain interstitial's dismissal
    // would pay for an ad the player did not see.
    EXPECT_FALSE(Ads_Manager::interReward);

    // This completes the load that the display failure sent.
    ASSERT_TRUE(MediationScript::Load(Inter()));
    Station().AskInterstitial();
    ASSERT_TRUE(MediationScript::Dismiss(Inter()));
    EXPECT_EQ(Station().rewards, 0);
    EXPECT_EQ(Count("Give Reward On Inter Dismissed"), 0);
}

TEST_F(FullScreenAds, ARewardedAdPaysWhenTheNetworkSaysSoBeforeOrAfterItCloses) {
    enum class Step { Reward, Dismiss };
    struct Case {
        std::vector<Step> steps;
        int rewards;
    };
    // The rows are reward then close, close then reward, and close alone. The first two pay once
    // and the last pays nothing, so payment hangs on the network's reward and not on the
    // dismissal.
    for (const Case& c : {Case{{Step::Reward, Step::Dismiss}, 1}, Case{{Step::Dismiss, Step::Reward}, 1},
                          Case{{Step::Dismiss}, 0}}) {
        engine.reset();
        StartEngine();
        Start();
        ASSERT_TRUE(MediationScript::Load(Rewarded()));
        Time::timeScale = 0;
        Station().AskRewarded();
        ASSERT_TRUE(MediationScript::Display(Rewarded()));
        for (Step s : c.steps) {
            if (s == Step::Reward) {
                ASSERT_TRUE(MediationScript::Reward(Rewarded()));
                // Play has resumed by the time a rewarded ad pays, the reverse of the interstitial
                // reward, which pays while time is still frozen.
                EXPECT_EQ(Station().timeScaleAtReward, 1);
            } else {
                // The scale is 1 here if the reward came first and 0 if it did not, so it is
                // compared with itself and not with a fixed value.
                const float scale = Time::timeScale;
                ASSERT_TRUE(MediationScript::Dismiss(Rewarded()));
                EXPECT_EQ(Time::timeScale, scale);  // a dismissal leaves the time scale alone
            }
        }
        EXPECT_EQ(Station().rewards, c.rewards) << c.steps.size();
        EXPECT_EQ(Station().resets, 0);  // nor does it restart the ad break
        EXPECT_EQ(Count("Rewarded ad dismissed"), 1);
        EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    }
}

TEST_F(FullScreenAds, ARewardForADestroyedReceiverIsSkippedWithOneLineAndPlayStillResumes) {
    Start();
    ASSERT_TRUE(MediationScript::Load(Rewarded()));
    Station().AskRewarded();
    ASSERT_TRUE(MediationScript::Display(Rewarded()));
    Destroy(engine->FindById("station"));
    Frame();
    // Time is frozen by hand so that the 1 checked below can only come from handling the reward,
    // even though nobody is left to receive it.
    Time::timeScale = 0;
    Debug::ClearCapture();
    ASSERT_TRUE(MediationScript::Reward(Rewarded()));
    EXPECT_THAT(Texts(), ElementsAre("Rewarded ad received reward",
                                     "Reward skipped: its receiver RewardCaller on 'station' was destroyed"));
    EXPECT_EQ(Time::timeScale, 1);
    ASSERT_TRUE(MediationScript::Dismiss(Rewarded()));
    // The capture was cleared before the reward, so this one line belongs to the dismissal: the
    // next ad is still requested.
    EXPECT_EQ(Count("Load Reward Mediation"), 1);
}

TEST_F(FullScreenAds, OnTheSimulatedNetworkARewardedAdTakesTheFocusAndPaysOnce) {
    SimulationSettings settings;
    settings.mediation = {0.5, 1.0, 1.0, 2.0, true, 0.02, "SimExchange"};
    // The simulation is set up before the scene loads, so the requests the scene sends at its
    // start already meet it.
    Services::Simulate(settings);
    Load(SceneWithStation());
    Frame(64 * 5);  // configuration fetched, the SDK started, both formats loaded
    ASSERT_EQ(Count("Rewarded ad loaded"), 1);
    Station().AskRewarded();
    // No script call follows the request: display, reward and close all come from the simulation
    // within these 3 s.
    Frame(64 * 3);
    EXPECT_EQ(Station().rewards, 1);
    // One focus loss together with isFocused being true again shows that the ad took the focus
    // once and gave it back.
    EXPECT_EQ(Station().focusLost, 1);
    EXPECT_TRUE(Application::isFocused);
    EXPECT_EQ(Manager().FullScreenCounts().shown, 1);
}

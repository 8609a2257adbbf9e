/*
 * Exercises the ad manager's start-up and shared duties against scripted services: the memory
 * rule, the single surviving instance, the start of both ad networks, the no-ad notice and the
 * reporting of paid impressions. Network tests follow a fixed path: load the scene, start the
 * cloud services, complete a fetch, and then answer the SDK starts that the fetch set off. Much of
 * the manager's state is static and much of its behaviour shows only in the log, so tests seed the
 * statics first and clear the captured log just before the step they measure.
 */
#include <gmock/gmock.h>

#include "engine/Application.h"
#include "engine/render/Screen.h"
#include "services/Analytics.h"
#include "services/Attribution.h"
#include "services/MediationScript.h"
#include "services/Partner.h"
#include "services/PartnerScript.h"
#include "tests/ads/AdsScene.h"

using ::testing::ElementsAre;

namespace {
class AdManager : public AdsScene {
protected:
    // Loaded, cloud started, one fetch copied and both networks asked to start.
    void StartNetworks() {
        // The order matters: loading creates the component whose fetch StartCloud waits for, and
        // Fetch then answers that pending fetch instead of issuing another. The log is cleared
        // last, so tests see only what the networks write.
        Load();
        StartCloud();
        Fetch(ConfigOrigin::Remote, {{"IsAdShow", true}});
        Debug::ClearCapture();
    }
    bool NoticeShown() { return engine->FindById("ads.noAd")->activeSelf(); }
};
}  // namespace

TEST_F(AdManager, TheMemoryRuleGivesPartnerAdsOnlyAbove1024MegabytesAndTheScreenNeverSleeps) {
    struct Case {
        int megabytes;
        AdType status;
        const char* line;
    };
    // The two cases sit on either side of the limit: 1024 still means no ads, and 1025 is the
    // first value that allows them.
    for (Case c : {Case{1024, AdType::NoAds, "QZ >> System Memory is less than or equal to 1024, Not Showing Ads"},
                   Case{1025, AdType::Ads, "QZ >> System Memory is greater than 1024, Showing Ads"}}) {
        engine.reset();
        StartEngine();
        // The status is seeded with the opposite of the expected result, so the check passes only
        // if loading really wrote it.
        Ads_Manager::adsStatus = c.status == AdType::Ads ? AdType::NoAds : AdType::Ads;
        Screen::sleepTimeout = Screen::kSystemSetting;
        SystemInfo::systemMemorySize = c.megabytes;
        Debug::ClearCapture();
        Load();
        EXPECT_EQ(Ads_Manager::adsStatus, c.status) << c.megabytes;
        EXPECT_EQ(Count(c.line), 1) << c.megabytes;
        EXPECT_EQ(Screen::sleepTimeout, Screen::kNeverSleep) << c.megabytes;
    }
}

TEST_F(AdManager, TheFirstManagerWinsAndPersistsADuplicateRemovesItsObjectAfterTheMemoryRule) {
    Load();
    Ads_Manager* first = &Manager();
    WriteAsset("scenes/Second.json", Scene("ads2"));
    // The first manager loaded without logging the low-memory line. Lowering the memory now means
    // that the one line counted below comes from the duplicate, which applies the rule to the
    // shared status before its object goes.
    SystemInfo::systemMemorySize = 512;
    ASSERT_TRUE(engine->LoadSceneNow("Second"));
    // The duplicate's removal is checked after a frame has run, not straight after the load.
    Frame();
    EXPECT_EQ(Ads_Manager::instance.TryGet(), first);
    EXPECT_NE(engine->FindById("ads"), nullptr);
    EXPECT_EQ(engine->FindById("ads2"), nullptr);
    EXPECT_EQ(Count("QZ >> System Memory is less than or equal to 1024, Not Showing Ads"), 1);
    EXPECT_EQ(Ads_Manager::adsStatus, AdType::NoAds);
    EXPECT_EQ(RemoteConfigScript::PendingInitializations(), 1);  // the duplicate's fetch never starts
}

TEST_F(AdManager, TheFirstFrameClearsTheRewardAndReturnFlags) {
    // Both flags are static, so they can be raised before the manager exists. The first frame
    // after loading lowers them.
    Ads_Manager::interReward = Ads_Manager::OppenApp_Not_Shown = true;
    Load();
    Frame();
    EXPECT_FALSE(Ads_Manager::interReward);
    EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown);
}

TEST_F(AdManager, TheFormatsAreSetUpOnlyWhenTheMediationSdkStartsOnline) {
    for (bool online : {true, false}) {
        engine.reset();
        StartEngine();
        StartNetworks();
        EXPECT_EQ(MediationScript::PendingInitializations(), 1);
        EXPECT_EQ(PartnerScript::PendingInitializations(), 1);  // the partner starts at once, online or not
        // The connection drops after both networks were asked to start, so what counts is the
        // state when the mediation SDK reports back, not when it was asked.
        if (!online) Application::internetReachability = NetworkReachability::NotReachable;
        ASSERT_TRUE(MediationScript::CompleteInitialization());
        // The match is exact and ordered: interstitials are set up and loaded before rewarded ads.
        // Offline, the success line is still written but no format follows.
        if (online)
            EXPECT_THAT(Texts(), ElementsAre("InitSuccess", "Initial Inters Mediation", "Load Inters Mediation",
                                             "Initial Reward Mediation", "Load Reward Mediation"));
        else
            EXPECT_THAT(Texts(), ElementsAre("InitSuccess"));
        EXPECT_EQ(Manager().MediationFormatsSetUp(), online);

        // A second fetch starts both networks again; two started handlers hear the next start.
        Application::internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        Fetch(ConfigOrigin::Remote, {});
        ASSERT_TRUE(MediationScript::CompleteInitialization());
        // The first start logged one line. The second fetch adds another handler, so the next
        // start is heard twice, which makes 1 + 2 = 3.
        EXPECT_EQ(Count("InitSuccess"), 3) << online;
        EXPECT_TRUE(Manager().MediationFormatsSetUp()) << online;
        // The partner's first start was never answered in this test, so the second request adds to
        // it.
        EXPECT_EQ(PartnerScript::PendingInitializations(), 2);
    }
}

TEST_F(AdManager, ThePartnerLogsEveryAdapterAndOnlyAReadyMobileAdsAdapterGivesConsent) {
    StartNetworks();
    // The adapters cover the name and the state separately: one has the right name and is ready,
    // one differs only in letter case, one matches but is not ready, and the last has a state that
    // is neither of the two handled ones.
    PartnerInitializationStatus status{{{"Zeta", {AdapterState::NotReady, "Timeout"}},
                                        {"PartnerMobileAdsAdapter", {AdapterState::Ready, "Ready"}},
                                        {"VideoAdapter", {AdapterState::Ready, "Ready"}},
                                        {"partnermobileadsadapter", {AdapterState::Ready, "Ready"}},
                                        {"MobileAdsLate", {AdapterState::NotReady, "Timeout"}},
                                        {"Odd", {static_cast<AdapterState>(7), "?"}}}};
    ASSERT_TRUE(PartnerScript::CompleteInitialization(status, CallbackThread::Background));
    EXPECT_TRUE(Debug::Lines().empty());  // handed to the main thread
    Frame();
    // Lines follow the order of the status list. Consent and the first interstitial request come
    // right after the matching adapter, before the next one is logged. The lower-case name is
    // reported as initialised but brings no second consent, and the adapter with the odd state
    // leaves no line.
    EXPECT_THAT(Texts(), ElementsAre("QZ >> Partner:Initialized", "QZ >> Adapter: Timeout not ready.Name=Zeta",
                                     "QZ >> Adapter: PartnerMobileAdsAdapter is initialized.",
                                     "QZ >> Partner consent is send", "QZ >> Partner: inter ad :LoadRequest",
                                     "QZ >> Adapter: VideoAdapter is initialized.",
                                     "QZ >> Adapter: partnermobileadsadapter is initialized.",
                                     "QZ >> Adapter: Timeout not ready.Name=MobileAdsLate"));
}

TEST_F(AdManager, ASecondNoAdRequestRestartsTheFullSecondAndAPauseHoldsTheNotice) {
    Load();
    Manager().EnableNoAdLoaded();
    EXPECT_TRUE(NoticeShown());
    // Half a second passes before the second request. Without a restart the notice would vanish 32
    // frames after it, but it lasts the full 64: still up after 63 and gone on the next.
    Frame(32);
    Manager().EnableNoAdLoaded();
    Frame(63);
    EXPECT_TRUE(NoticeShown());
    Frame();
    EXPECT_FALSE(NoticeShown());
    // No call is left waiting that could hide a later notice too early.
    EXPECT_FALSE(Manager().IsInvoking("DisanleNoAd"));

    Manager().EnableNoAdLoaded();
    // The delay runs on scaled time, so 128 frames at scale zero use up none of it and a full
    // second is still due afterwards.
    Time::timeScale = 0;
    Frame(128);
    EXPECT_TRUE(NoticeShown());
    Time::timeScale = 1;
    Frame(64);
    EXPECT_FALSE(NoticeShown());
}

TEST_F(AdManager, APaidImpressionLogsOneImpressionEventAndOneAttributionCall) {
    Load();
    // The first argument differs from the unit in the ad info, so the checks below show that the
    // reported unit name is taken from the info.
    Manager().OnAdRevenuePaidEvent("not-read", {"5b1e7a90c3d24f01", "BANNER", "SimExchange", "", 0.0125});
    ASSERT_EQ(Analytics::Events().size(), 1u);
    const AnalyticsEvent& e = Analytics::Events()[0];
    EXPECT_EQ(e.name, "ad_impression");
    const std::vector<AnalyticsParameter> expected = {{"ad_platform", "Mediation"},
                                                      {"ad_source", "SimExchange"},
                                                      {"ad_unit_name", "5b1e7a90c3d24f01"},
                                                      {"ad_format", "BANNER"},
                                                      {"value", 0.0125},
                                                      {"currency", "USD"}};
    // The size is asserted first because the loop indexes by the expected list and would read past
    // the end of a shorter event. Parameters are compared by position, so their order is part of
    // the check.
    ASSERT_EQ(e.parameters.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(e.parameters[i].name, expected[i].name) << i;
        EXPECT_EQ(e.parameters[i].value, expected[i].value) << expected[i].name;
    }
    ASSERT_EQ(Attribution::Calls().size(), 1u);
    const AdRevenue& r = Attribution::Calls()[0];
    EXPECT_EQ(r.networkName, "SimExchange");
    EXPECT_EQ(r.source, AdRevenueSource::Mediation);
    EXPECT_EQ(r.revenue, 0.0125);
    EXPECT_EQ(r.currency, "USD");
    EXPECT_THAT(r.extras, ElementsAre(std::pair<std::string, std::string>{"ad_unit", "5b1e7a90c3d24f01"},
                                      std::pair<std::string, std::string>{"ad_type", "BANNER"}));
}

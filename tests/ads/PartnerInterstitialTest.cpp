/*
 * Follows the partner network's interstitial from its load to its close, together with the
 * fallback to the mediation interstitial. PartnerScript settles loads and opens or closes the ad,
 * and Ads_Manager::iAdStatus, the log and both networks' call records show how the manager
 * responds. A start with a ready adapter leaves one load pending, which a test completes before it
 * asks for a show. Unlike the mediation formats, a failed partner load is not retried.
 */
#include <gmock/gmock.h>

#include "engine/Application.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "services/Partner.h"
#include "services/PartnerScript.h"
#include "tests/ads/FullScreenAdsScene.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {
constexpr const char* kUnit = "partner-inter";  // the scene's partner interstitial unit

// Adds the partner's start to the shared scene. With ready set to false the partner's
// initialization is left incomplete and the captured lines stay, so such a test has to clear them
// itself.
class PartnerInterstitial : public FullScreenAdsScene {
protected:
    // Both networks started; the partner's ready adapter asks for the first load.
    void StartPartner(bool ready = true) {
        Start();
        if (!ready) return;
        ASSERT_TRUE(PartnerScript::CompleteInitialization({{{"PartnerMobileAdsAdapter", {AdapterState::Ready, "ok"}}}}));
        Debug::ClearCapture();
    }
    // Counts exact matches of the whole recorded call, so the unit must be part of the text, as in
    // "Show partner-inter".
    static int PartnerCalls(const std::string& call) {
        const auto& calls = Partner::Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};
}  // namespace

TEST_F(PartnerInterstitial, TheHeldAdGoesFromLoadingToLoadedAndItsCloseDestroysItAndLoadsTheNext) {
    StartPartner();
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loading);
    Manager().LoadPartnerInterstitial();  // a second gated load while one is out
    // Still one: the second request is dropped while the status is Loading.
    EXPECT_EQ(PartnerScript::PendingLoads(kUnit), 1);

    ASSERT_TRUE(PartnerScript::CompleteLoad(kUnit, PartnerLoadOutcome::Ad));
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loaded);
    Manager().LoadPartnerInterstitial();  // a showable ad is held
    EXPECT_EQ(PartnerScript::PendingLoads(kUnit), 0);
    // Sharing ownership keeps the ad readable after the manager lets go of it, which the
    // IsDestroyed check after the close needs.
    std::shared_ptr<PartnerAd> ad = PartnerScript::LatestAd(kUnit);

    Manager().ShowPartnerInterstitial();
    ASSERT_TRUE(PartnerScript::Open(ad));
    // Opening the ad uses it up, so the status leaves Loaded before the close.
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::NotLoaded);
    Debug::ClearCapture();
    ASSERT_TRUE(PartnerScript::Close(ad));
    // The close logs the new load request before the old ad's destruction, and its own line comes
    // last.
    EXPECT_THAT(Texts(), ElementsAre("QZ >> Partner: inter ad :LoadRequest", "QZ >> Partner:Interstitial Ad Destroyed.",
                                     "QZ >> Partner: Interstitial Ad closed."));
    EXPECT_TRUE(ad->IsDestroyed());
    EXPECT_EQ(Ads_Manager::iAdStatus, AdLoadingStatus::Loading);
    EXPECT_EQ(PartnerScript::PendingLoads(kUnit), 1);
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
    // The summary's counts: every load sent by these formats, and the one partner show.
    EXPECT_EQ(Manager().FullScreenCounts().requested, InterLoads() + RewardedLoads() + Partner::RequestCount());
    EXPECT_EQ(Manager().FullScreenCounts().shown, 1);
}

TEST_F(PartnerInterstitial, AFailedOrEmptyLoadIsNoInventoryWithOneLineAndNoRetry) {
    struct Case {
        PartnerLoadOutcome outcome;
        AdLoadingStatus status;
        const char* line;
    };
    for (Case c : {Case{PartnerLoadOutcome::Ad, AdLoadingStatus::Loaded, "QZ >> Partner:Interstitial Ad loaded."},
                   Case{PartnerLoadOutcome::NoAd, AdLoadingStatus::NoInventory,
                        "QZ >> Partner:Interstitial Ad failed to load."},
                   Case{PartnerLoadOutcome::Error, AdLoadingStatus::NoInventory,
                        "QZ >> Partner:Interstitial Ad failed to load with error: No fill."}}) {
        engine.reset();
        StartEngine();
        StartPartner();
        ASSERT_TRUE(PartnerScript::CompleteLoad(kUnit, c.outcome));
        // 120 s is nearly twice the longest mediation delay of 64 s, so a retry of that kind would
        // leave a second line or a pending load.
        Frame(64 * 120);
        EXPECT_THAT(Texts(), ElementsAre(c.line));
        EXPECT_EQ(Ads_Manager::iAdStatus, c.status);
        EXPECT_EQ(PartnerScript::PendingLoads(kUnit), 0);
    }
}

TEST_F(PartnerInterstitial, ACloseWhileOfflineLoadsNothingAndKeepsTheUsedAd) {
    StartPartner();
    ASSERT_TRUE(PartnerScript::CompleteLoad(kUnit, PartnerLoadOutcome::Ad));
    std::shared_ptr<PartnerAd> ad = PartnerScript::LatestAd(kUnit);
    Manager().ShowPartnerInterstitial();
    // The connection must be gone before the close, since the close is what would load the next
    // ad. Offline it does not destroy the used ad either, in contrast to the online close.
    Offline();
    Debug::ClearCapture();
    ASSERT_TRUE(PartnerScript::Close(ad));
    EXPECT_THAT(Texts(), ElementsAre("QZ >> Partner: Interstitial Ad closed."));
    EXPECT_FALSE(ad->IsDestroyed());
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

TEST_F(PartnerInterstitial, TheShowCallShowsTheHeldAdOrFallsBackToTheMediationInterstitial) {
    // Open lets the call through; each of the other values closes one condition, and the call must
    // then do nothing and log nothing.
    enum class Gate { Open, AdsFlagOff, PartnerNotReady, LowMemory };
    struct Case {
        Gate gate;
        bool held, online;
        std::vector<std::string> lines;
        bool partnerShown, mediationShown;
    };
    // A held partner ad is shown even offline. With none held, the mediation interstitial takes
    // over if there is a connection; offline, only the missing inventory is logged.
    const std::vector<Case> cases = {
        {Gate::Open, true, true, {"QZ >> Partner:iad:ShowCall", "QZ >> Partner:iad:WillDisplay"}, true, false},
        {Gate::Open, true, false, {"QZ >> Partner:iad:ShowCall:Offline", "QZ >> Partner:iad:WillDisplay"}, true, false},
        {Gate::Open,
         false,
         true,
         {"QZ >> Partner:iad:ShowCall", "Inters Mediation Show Call", "Inters Mediation Will Display",
          "QZ >> Partner:Interstitial Ad No Inventory."},
         false,
         true},
        {Gate::Open,
         false,
         false,
         {"QZ >> Partner:iad:ShowCall:Offline", "QZ >> Partner:Interstitial Ad No Inventory."},
         false,
         false},
        {Gate::AdsFlagOff, true, true, {}, false, false},
        {Gate::PartnerNotReady, false, true, {}, false, false},
        {Gate::LowMemory, false, true, {}, false, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        engine.reset();
        StartEngine();
        // Set before the networks start, so the start already sees the small memory size.
        if (c.gate == Gate::LowMemory) SystemInfo::systemMemorySize = 1024;
        StartPartner(c.gate != Gate::PartnerNotReady);
        // Switched off after the start, so a partner load is already out and an ad can be held
        // while the flag blocks the show.
        if (c.gate == Gate::AdsFlagOff) RemoteConfig::SetIsAddEnable(false);
        // The rows with a closed start may have no load to settle, and completing one that does
        // not exist would fail the assertion.
        if (PartnerScript::PendingLoads(kUnit) > 0) {
            ASSERT_TRUE(PartnerScript::CompleteLoad(kUnit, c.held ? PartnerLoadOutcome::Ad : PartnerLoadOutcome::NoAd));
        }
        // The mediation ad is ready in every row, so when it does not show, the cause is the gate
        // or the connection and not a missing ad.
        ASSERT_TRUE(MediationScript::Load(Inter()));
        if (!c.online) Offline();
        Debug::ClearCapture();

        Manager().ShowPartnerInterstitial();
        EXPECT_THAT(Texts(), ElementsAreArray(c.lines)) << "case " << i;
        EXPECT_EQ(PartnerCalls(std::string("Show ") + kUnit), c.partnerShown ? 1 : 0) << "case " << i;
        EXPECT_EQ(Calls("ShowInterstitial " + Inter()), c.mediationShown ? 1 : 0) << "case " << i;
        EXPECT_FALSE(Ads_Manager::OppenApp_Not_Shown && c.partnerShown) << "only the close sets it";
    }
}

/*
 * Plays both sides of an ad mediation layer: the test calls Mediation as a game would, then gives
 * the network's answers through MediationScript. Notifications reach handlers that SetUp attaches
 * to five ad formats, and each becomes one line in a shared list, so a test can compare content
 * and order together. Nothing is answered until the script says so, which lets a test look at the
 * state between a request and its result. Calls, requests and shows are also counted in Mediation,
 * and a new engine starts those counts again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "services/Mediation.h"
#include "services/MediationScript.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {
// Writes every notification of every format as one line: "Rewarded loaded unit".
class MediationTest : public EngineTest {
protected:
    // Handlers go on after the engine starts. The table test calls this again after dropping the
    // engine and expects single lines, so handlers of the earlier engine must be gone by then.
    void SetUp() override {
        StartEngine();
        Listen("Banner", Mediation::Banner);
        Listen("MRec", Mediation::MRec);
        Listen("Interstitial", Mediation::Interstitial);
        Listen("Rewarded", Mediation::Rewarded);
        Listen("AppOpen", Mediation::AppOpen);
    }

    // Each handler copies the format name because it runs long after this call returns. The lines
    // go to the fixture's list, so the order across formats is kept as well.
    void Listen(std::string format, MediationFormatEvents& e) {
        e.OnAdLoadedEvent.Add([this, format](std::string id, MediationAdInfo) { heard.push_back(format + " loaded " + id); });
        e.OnAdLoadFailedEvent.Add([this, format](std::string id, MediationErrorInfo error) {
            heard.push_back(fmt::format("{} load failed {} {}", format, id, ErrorCodeName(error.code)));
        });
        e.OnAdDisplayedEvent.Add([this, format](std::string id, MediationAdInfo) { heard.push_back(format + " displayed " + id); });
        e.OnAdDisplayFailedEvent.Add([this, format](std::string id, MediationErrorInfo error, MediationAdInfo) {
            heard.push_back(fmt::format("{} display failed {} {}", format, id, ErrorCodeName(error.code)));
        });
        e.OnAdClickedEvent.Add([this, format](std::string id, MediationAdInfo) { heard.push_back(format + " clicked " + id); });
        e.OnAdHiddenEvent.Add([this, format](std::string id, MediationAdInfo) { heard.push_back(format + " hidden " + id); });
        // The unit is written twice, once from the argument and once from the ad info, to show
        // that both agree. A payment of 0.25 for app-open unit "a" reads "AppOpen paid a a APPOPEN
        // Exchange 0.25", where APPOPEN comes from the ad info.
        e.OnAdRevenuePaidEvent.Add([this, format](std::string id, MediationAdInfo info) {
            heard.push_back(fmt::format("{} paid {} {} {} {} {}", format, id, info.adUnitIdentifier, info.adFormat,
                                        info.networkName, info.revenue));
        });
        e.OnAdReceivedRewardEvent.Add([this, format](std::string id, MediationReward r, MediationAdInfo) {
            heard.push_back(fmt::format("{} reward {} {} {}", format, id, r.label, r.amount));
        });
    }

    std::vector<std::string> heard;
};

// One life of a full-screen ad: the script runs against a fresh engine, then the complete list of
// notifications and the show count must match.
struct FullscreenCase {
    const char* name;
    std::function<void()> script;
    std::vector<std::string> heard;
    // Counts shows that had an ad ready, even if the display then failed; a show with nothing
    // ready adds none.
    int shows;
};
}  // namespace

TEST_F(MediationTest, StartsOncePerInitialisationWithConsentAndNeverRecordsTheKey) {
    std::vector<bool> started;
    Mediation::OnSdkInitializedEvent.Add([&](MediationSdkConfiguration c) { started.push_back(c.hasUserConsent); });
    Mediation::SetHasUserConsent(true);
    Mediation::SetSdkKey("secret-sdk-key-123");
    Mediation::InitializeSdk();
    // Initialising only asks; the handler and the initialised flag wait for the script's
    // completion.
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(Mediation::IsInitialized());

    EXPECT_TRUE(MediationScript::CompleteInitialization());
    // A second completion is refused and must not reach the handler, so the list below still has
    // one entry.
    EXPECT_FALSE(MediationScript::CompleteInitialization());
    EXPECT_EQ(started, std::vector<bool>{true});
    EXPECT_TRUE(Mediation::IsInitialized());
    EXPECT_TRUE(Mediation::HasSdkKey());
    // The consent value is part of the record, but the key's call is recorded by name alone. The
    // log is searched for the start of the key, so a shortened key would be caught too.
    EXPECT_THAT(Mediation::Calls(), ElementsAre("SetHasUserConsent true", "SetSdkKey", "InitializeSdk"));
    for (const LogLine& line : Debug::Lines()) EXPECT_EQ(line.text.find("secret-sdk-key"), std::string::npos);
}

TEST_F(MediationTest, FullScreenAdsEndAsTheScriptSays) {
    using S = MediationScript;
    const std::vector<FullscreenCase> cases = {
        {"interstitial shown, clicked and dismissed",
         [] {
             Mediation::LoadInterstitial("i");
             Mediation::LoadInterstitial("i");  // already loading: one request
             S::Load("i");
             Mediation::ShowInterstitial("i");
             S::Display("i");
             S::Click("i");
             S::Dismiss("i");
         },
         {"Interstitial loaded i", "Interstitial displayed i", "Interstitial clicked i", "Interstitial hidden i"}, 1},
        {"rewarded with the reward before the dismissal",
         [] {
             Mediation::LoadRewardedAd("r");
             S::Load("r");
             Mediation::ShowRewardedAd("r");
             S::Reward("r", {"coins", 5});
             S::Dismiss("r");
         },
         {"Rewarded loaded r", "Rewarded reward r coins 5", "Rewarded hidden r"}, 1},
        {"rewarded with the reward after the dismissal",
         [] {
             Mediation::LoadRewardedAd("r");
             S::Load("r");
             Mediation::ShowRewardedAd("r");
             S::Dismiss("r");
             // A reward is still delivered after the ad has been hidden, so a game can't treat the
             // hidden event as the end. Without an explicit reward the script gives 1 coins.
             S::Reward("r");
         },
         {"Rewarded loaded r", "Rewarded hidden r", "Rewarded reward r coins 1"}, 1},
        {"load failed with a named code, then loaded on retry",
         [] {
             Mediation::LoadInterstitial("i");
             S::FailLoad("i", MediationErrorCode::NoFill);
             Mediation::ShowInterstitial("i");  // nothing ready: nothing shows
             Mediation::LoadInterstitial("i");
             S::Load("i");
         },
         {"Interstitial load failed i NoFill", "Interstitial loaded i"}, 0},
        {"display failed: the ad is gone, a dismissal cannot follow",
         [] {
             Mediation::LoadInterstitial("i");
             S::Load("i");
             Mediation::ShowInterstitial("i");
             S::FailDisplay("i", MediationErrorCode::AdDisplayFailed);
             // The failed display has already ended the ad, so this adds no hidden line, yet the
             // show still counts as 1.
             S::Dismiss("i");
         },
         {"Interstitial loaded i", "Interstitial display failed i AdDisplayFailed"}, 1},
        {"app-open ad paid with impression data",
         [] {
             Mediation::LoadAppOpenAd("a");
             S::Load("a");
             Mediation::ShowAppOpenAd("a");
             S::PayRevenue("a", 0.25, "Exchange");
             S::Dismiss("a");
         },
         {"AppOpen loaded a", "AppOpen paid a a APPOPEN Exchange 0.25", "AppOpen hidden a"}, 1},
    };
    for (const FullscreenCase& c : cases) {
        // The first pass also discards the engine that the fixture started, so every case begins
        // from the same state.
        engine.reset();  // a new engine starts fresh stand-ins
        heard.clear();
        SetUp();
        c.script();
        EXPECT_EQ(heard, c.heard) << c.name;
        EXPECT_EQ(Mediation::ShowCount(), c.shows) << c.name;
    }
}

TEST_F(MediationTest, ReadinessFollowsLoadAndShowPerFormat) {
    Mediation::LoadRewardedAd("r");
    EXPECT_FALSE(Mediation::IsRewardedAdReady("r"));
    MediationScript::Load("r");
    EXPECT_TRUE(Mediation::IsRewardedAdReady("r"));
    EXPECT_FALSE(Mediation::IsInterstitialReady("r"));  // a rewarded unit is no interstitial
    // The unit is ready, but for another format, so this call must neither show it nor use it up.
    Mediation::ShowInterstitial("r");
    EXPECT_TRUE(Mediation::IsRewardedAdReady("r"));
    Mediation::ShowRewardedAd("r");
    // Readiness ends when the ad is shown, not when it is dismissed.
    EXPECT_FALSE(Mediation::IsRewardedAdReady("r"));
    EXPECT_TRUE(MediationScript::IsShowing("r"));
    EXPECT_EQ(Mediation::RequestCount(), 1);
}

TEST_F(MediationTest, NotificationsArePerFormatNotPerUnit) {
    Mediation::CreateBanner("b1", BannerPosition::TopCenter);
    Mediation::CreateBanner("b2", BannerPosition::BottomCenter);
    Mediation::CreateMRec("m", AdViewPosition::BottomLeft);
    // Creating a view is enough to have a load pending, so the script can answer without a load
    // call. Both banners reach the same handlers and only the id tells them apart.
    MediationScript::Load("b2");
    MediationScript::FailLoad("b1", MediationErrorCode::NetworkTimeout);
    // This view has had no load answered, and its click is still reported.
    MediationScript::Click("m");
    EXPECT_THAT(heard, ElementsAre("Banner loaded b2", "Banner load failed b1 NetworkTimeout", "MRec clicked m"));
}

TEST_F(MediationTest, BannersKeepTheirParametersAndCountAShowOnceVisibleWithAnAd) {
    Mediation::CreateBanner("b", BannerPosition::BottomCenter);
    Mediation::SetBannerExtraParameter("b", "adaptive_banner", "true");
    // Setting the same key again replaces its value, so one pair with "false" is expected below.
    Mediation::SetBannerExtraParameter("b", "adaptive_banner", "false");
    Mediation::SetBannerWidth("b", 300);
    Mediation::SetBannerBackgroundColor("b", Color::black());
    Mediation::ShowBanner("b");
    EXPECT_EQ(Mediation::ShowCount(), 0);  // nothing loaded yet
    MediationScript::Load("b");
    // The banner was made visible before it had an ad, so the load itself completes the show and
    // the count goes from 0 to 1.
    EXPECT_EQ(Mediation::ShowCount(), 1);
    Mediation::UpdateBannerPosition("b", BannerPosition::TopRight);
    Mediation::HideBanner("b");

    const Mediation::AdView* view = Mediation::FindBanner("b");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->position, BannerPosition::TopRight);
    EXPECT_EQ(view->extraParameters, (std::vector<std::pair<std::string, std::string>>{{"adaptive_banner", "false"}}));
    EXPECT_EQ(view->width, 300.0f);
    ASSERT_TRUE(view->backgroundColor);
    EXPECT_EQ(view->backgroundColor->a, 1.0f);
    EXPECT_FALSE(view->visible);
    EXPECT_TRUE(view->loaded);
    // Hiding kept the loaded ad, so showing again counts at once as the second show. The request
    // count stays at the one made by creating the banner.
    Mediation::ShowBanner("b");
    EXPECT_EQ(Mediation::ShowCount(), 2);
    EXPECT_EQ(Mediation::RequestCount(), 1);
}

TEST_F(MediationTest, OperationsOnUnitsNeverCreatedAreHarmless) {
    Mediation::ShowBanner("none");
    Mediation::HideBanner("none");
    Mediation::UpdateBannerPosition("none", BannerPosition::Centered);
    Mediation::SetBannerExtraParameter("none", "k", "v");
    Mediation::SetBannerWidth("none", 1);
    Mediation::SetBannerBackgroundColor("none", Color::white());
    Mediation::ShowMRec("none");
    Mediation::HideMRec("none");
    Mediation::UpdateMRecPosition("none", AdViewPosition::TopLeft);
    Mediation::ShowInterstitial("none");
    Mediation::ShowRewardedAd("none");
    Mediation::ShowAppOpenAd("none");
    // The loop over function pointers compiles because these four share one signature; answers
    // that take further arguments can't join the list.
    for (auto answer : {MediationScript::Load, MediationScript::Display, MediationScript::Dismiss, MediationScript::Click})
        EXPECT_FALSE(answer("none"));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Mediation::FindBanner("none"), nullptr);
    EXPECT_EQ(Mediation::RequestCount(), 0);
    EXPECT_EQ(Mediation::ShowCount(), 0);
}

TEST_F(MediationTest, AFailingHandlerIsLoggedAndADestroyedOwnerIsSkipped) {
    GameObject& owner = GameObject::Create("Ads");
    int ownerHeard = 0;
    Mediation::Interstitial.OnAdHiddenEvent.Add(owner, [&](std::string, MediationAdInfo) { ++ownerHeard; });
    // The throwing handler is added before the counting one, so the count of 1 below proves that
    // the exception is logged and the remaining handlers still run.
    Mediation::Interstitial.OnAdLoadedEvent.Add([](std::string, MediationAdInfo) { throw std::runtime_error("handler broke"); });
    int later = 0;
    Mediation::Interstitial.OnAdLoadedEvent.Add([&](std::string, MediationAdInfo) { ++later; });
    Mediation::LoadInterstitial("i");
    MediationScript::Load("i");
    EXPECT_TRUE(Debug::Contains("handler broke"));
    EXPECT_EQ(later, 1);

    Mediation::ShowInterstitial("i");
    // No frame passes between the destruction and the dismissal, so the owner's handler must be
    // skipped as soon as the owner is destroyed.
    Destroy(owner);
    MediationScript::Dismiss("i");
    EXPECT_EQ(ownerHeard, 0);
}

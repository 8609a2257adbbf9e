/*
 * Covers a second ad network whose loads hand back shared ad objects instead of unit names. The
 * game side asks through Partner, and PartnerScript completes loads, raises events on a given ad
 * and can do so as if from a background thread. Such background callbacks wait in a queue until
 * the next frame, so tests call Frame before looking at their effect, while the others take effect
 * during the call. Much of the checking concerns lifetime: who keeps an ad alive, and what happens
 * to callbacks once an ad or owner is destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "services/Partner.h"
#include "services/PartnerScript.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {
class PartnerTest : public EngineTest {
protected:
    void SetUp() override { StartEngine(); }

    // Loads one interstitial and keeps what the completion delivered.
    void LoadInterstitial() {
        // Each completion overwrites both results, so a load without an ad also drops the ad held
        // from an earlier one.
        Partner::LoadInterstitial("inter", PartnerAdRequest{}, [this](std::shared_ptr<PartnerAd> ad, std::optional<PartnerAdError> error) {
            held = std::move(ad);
            loadError = std::move(error);
            ++completions;
        });
    }

    void HookAll(PartnerAd& ad) {
        ad.OnAdFullScreenContentOpened.Add([this] { heard.push_back("opened"); });
        ad.OnAdFullScreenContentClosed.Add([this] { heard.push_back("closed"); });
        ad.OnAdImpressionRecorded.Add([this] { heard.push_back("impression"); });
        ad.OnAdClicked.Add([this] { heard.push_back("clicked"); });
        ad.OnAdFullScreenContentFailed.Add([this](PartnerAdError e) { heard.push_back("failed " + e.message); });
        // The value is an integer, so 4200 is written as "USD 4200" with no decimals.
        ad.OnAdPaid.Add([this](PartnerAdValue v) { heard.push_back(v.currencyCode + " " + std::to_string(v.value)); });
    }

    std::shared_ptr<PartnerAd> held;
    std::optional<PartnerAdError> loadError;
    int completions = 0;
    std::vector<std::string> heard;
};

struct Late : Behaviour {
    // Must be set before the first frame, since LateUpdate uses it without a check.
    std::vector<std::string>* order = nullptr;
    void LateUpdate() override { order->push_back("LateUpdate"); }
};
}  // namespace

TEST_F(PartnerTest, InitialisationReportsTheAdaptersInTheNetworksOrder) {
    std::vector<std::string> names;
    Partner::Initialize([&](const PartnerInitializationStatus& s) {
        for (const auto& [name, status] : s.adapterStatusMap)
            names.push_back(name + (status.initializationState == AdapterState::Ready ? " ready" : " not ready"));
    });
    EXPECT_FALSE(Partner::IsInitialized());
    // The names are out of alphabetical order on purpose: a status map that sorted its keys would
    // put Alpha.MobileAds first and fail.
    PartnerScript::CompleteInitialization({{{"Zeta", {AdapterState::NotReady, "Timeout"}},
                                            {"Alpha.MobileAds", {AdapterState::Ready, "Ready"}}}});
    EXPECT_THAT(names, ElementsAre("Zeta not ready", "Alpha.MobileAds ready"));
    EXPECT_TRUE(Partner::IsInitialized());
    EXPECT_FALSE(PartnerScript::CompleteInitialization({}));
}

TEST_F(PartnerTest, ALoadEndsWithAnAdNoAdOrAnError) {
    struct Case { PartnerLoadOutcome outcome; bool ad; std::optional<std::string> error; };
    // Having no ad is a result of its own: the completion runs with neither an ad nor an error, so
    // callers must check both.
    for (Case c : {Case{PartnerLoadOutcome::Ad, true, std::nullopt}, Case{PartnerLoadOutcome::NoAd, false, std::nullopt},
                   Case{PartnerLoadOutcome::Error, false, "No fill."}}) {
        completions = 0;
        LoadInterstitial();
        EXPECT_EQ(PartnerScript::PendingLoads("inter"), 1);
        EXPECT_TRUE(PartnerScript::CompleteLoad("inter", c.outcome));
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(held != nullptr, c.ad);
        EXPECT_EQ(loadError ? std::optional(loadError->message) : std::nullopt, c.error);
        EXPECT_EQ(PartnerScript::PendingLoads("inter"), 0);
    }
    // The three loads are all answered, so nothing is pending and this completion is refused
    // without adding a request.
    EXPECT_FALSE(PartnerScript::CompleteLoad("inter", PartnerLoadOutcome::Ad));
    EXPECT_EQ(Partner::RequestCount(), 3);
}

TEST_F(PartnerTest, AnAdReportsItsEventsAndCanBeShownAgainOnlyAfterAFailedShow) {
    LoadInterstitial();
    PartnerScript::CompleteLoad("inter", PartnerLoadOutcome::Ad);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Format(), PartnerAdFormat::Interstitial);
    HookAll(*held);
    EXPECT_TRUE(held->CanShowAd());

    held->Show();
    // Showing uses the ad up at once. A failed show makes it available again, but a close doesn't,
    // and the failed attempt still counts, which gives 2 shows at the end.
    EXPECT_FALSE(held->CanShowAd());
    PartnerScript::FailToShow(held, "Ad unit not ready");
    EXPECT_TRUE(held->CanShowAd());
    held->Show();
    PartnerScript::Open(held);
    PartnerScript::RecordImpression(held);
    PartnerScript::Pay(held, {"USD", 4200});
    PartnerScript::Click(held);
    PartnerScript::Close(held);
    EXPECT_THAT(heard, ElementsAre("failed Ad unit not ready", "opened", "impression", "USD 4200", "clicked", "closed"));
    EXPECT_FALSE(held->CanShowAd());
    EXPECT_EQ(Partner::ShowCount(), 2);
}

TEST_F(PartnerTest, ACallbackFromAnotherThreadRunsOnTheMainThreadInTheNextFrame) {
    std::vector<std::string> order;
    GameObject::Create("late").AddComponent<Late>().order = &order;
    std::thread::id loadedOn, closedOn;
    Partner::LoadAppOpen("open", {}, [&](std::shared_ptr<PartnerAd> ad, std::optional<PartnerAdError>) {
        loadedOn = std::this_thread::get_id();
        order.push_back("loaded");
        // The pointer has been moved from, so the next line must go through the held ad.
        held = std::move(ad);
        held->OnAdFullScreenContentClosed.Add([&] {
            closedOn = std::this_thread::get_id();
            order.push_back("closed");
        });
    });
    PartnerScript::CompleteLoad("open", PartnerLoadOutcome::Ad, CallbackThread::Background);
    EXPECT_TRUE(order.empty());
    Frame();
    // The queue runs after the behaviours' LateUpdate in the same frame, so the load comes second.
    EXPECT_THAT(order, ElementsAre("LateUpdate", "loaded"));
    EXPECT_EQ(loadedOn, std::this_thread::get_id());

    PartnerScript::Close(held, CallbackThread::Background);
    Frame();
    EXPECT_THAT(order, ElementsAre("LateUpdate", "loaded", "LateUpdate", "closed"));
    EXPECT_EQ(closedOn, std::this_thread::get_id());
}

TEST_F(PartnerTest, AnAdDestroyedInsideItsOwnEventIsReleasedAfterTheEvent) {
    LoadInterstitial();
    PartnerScript::CompleteLoad("inter", PartnerLoadOutcome::Ad);
    std::weak_ptr<PartnerAd> watch = held;
    bool stillThere = false;
    held->OnAdFullScreenContentClosed.Add([&] {
        // Destroys the ad and drops the fixture's reference while the ad's own event is running.
        // The weak pointer then shows that something else, here the queued callback, still keeps
        // it alive.
        held->Destroy();
        held.reset();
        stillThere = !watch.expired();
    });
    held->OnAdFullScreenContentClosed.Add([&] { heard.push_back("second handler"); });
    auto ad = PartnerScript::LatestAd("inter");
    PartnerScript::Close(ad, CallbackThread::Background);
    // Released only after the close is queued; otherwise this local reference would keep the ad
    // alive and hide whether the queue does.
    ad.reset();
    Frame();
    EXPECT_TRUE(stillThere);
    // Destroying an ad stops events that have not begun, but one already running still reaches its
    // later handlers.
    EXPECT_THAT(heard, ElementsAre("second handler"));  // the event runs to its end
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(PartnerScript::LatestAd("inter"), nullptr);
    EXPECT_THAT(Partner::Calls(), ElementsAre("LoadInterstitial inter", "Destroy inter"));
}

TEST_F(PartnerTest, EventsForADestroyedAdAreDropped) {
    LoadInterstitial();
    PartnerScript::CompleteLoad("inter", PartnerLoadOutcome::Ad);
    HookAll(*held);
    PartnerScript::Open(held, CallbackThread::Background);  // still queued when the game destroys it
    // Comes after the event was queued but before the frame that would deliver it, so the check
    // for a destroyed ad has to happen at delivery.
    held->Destroy();
    Frame();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(PartnerScript::Close(held));
    EXPECT_FALSE(held->CanShowAd());
    // Showing a destroyed ad does nothing and isn't counted.
    held->Show();
    EXPECT_EQ(Partner::ShowCount(), 0);
}

TEST_F(PartnerTest, ACompletionTiedToADestroyedOwnerIsSkipped) {
    GameObject& manager = GameObject::Create("Ads");
    int ran = 0;
    Partner::Initialize(manager, [&](const PartnerInitializationStatus&) { ++ran; });
    // The owner is still alive for this load, so the callback runs and its exception ends up in
    // the log.
    Partner::LoadInterstitial(manager, "inter", {}, [&](std::shared_ptr<PartnerAd>, std::optional<PartnerAdError>) {
        throw std::runtime_error("manager failed");
    });
    PartnerScript::CompleteLoad("inter", PartnerLoadOutcome::Ad);
    EXPECT_TRUE(Debug::Contains("manager failed"));
    EXPECT_TRUE(Debug::Contains("'Ads'"));  // the failure names its owner
    Destroy(manager);
    // The owner is gone before the completion is queued, so the callback registered with it must
    // not run in the next frame.
    PartnerScript::CompleteInitialization({}, CallbackThread::Background);
    Frame();
    EXPECT_EQ(ran, 0);
}

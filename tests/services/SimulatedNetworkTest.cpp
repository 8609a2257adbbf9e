/*
 * Runs the simulated advertising, analytics and attribution services frame by frame and checks
 * what is reported and when. A test calls Start for a fresh engine and default settings, adjusts
 * the settings, then calls Simulate to apply them; handlers are added after Start because it
 * replaces the engine. Most events go into `heard` as text stamped with real time, so one list
 * shows content, order and timing together. A frame is 1/64 s, which makes 64 frames one second
 * and 1.016 the first frame after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fmt/format.h>

#include <fstream>

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "services/Analytics.h"
#include "services/Attribution.h"
#include "services/Mediation.h"
#include "services/Partner.h"
#include "services/Services.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {
class SimulatedNetworkTest : public EngineTest {
protected:
    // Called by the tests themselves, some of them several times in a loop or with different
    // seeds. Resetting first destroys the old engine before the new one is built; assigning alone
    // would build the new one while the old still existed. Settings not assigned here, such as the
    // banner refresh, keep what a test gave them.
    void Start(uint64_t seed = 1) {
        engine.reset();
        EngineOptions options;
        options.assetsDir = assetsDir;
        options.dataDir = dataDir;
        options.seed = seed;
        engine = std::make_unique<Engine>(options);
        heard.clear();
        // Filled by position, so the order must follow the fields of the settings type. The times
        // the tests expect come from here: initialisation answers after 0.5 s, a load after 1 s,
        // and an ad plays for 2 s.
        settings.mediation = {0.5, 1.0, 1.0, 2.0, true, 0.02, "SimExchange"};
        settings.partner = {0.5, 1.0, 1.0, 2.0, true, 0.004, "PartnerNetwork"};
        // Deliberately not in alphabetical order, so that a test can tell whether the adapters are
        // reported in the order given.
        settings.partnerAdapters = {{"B.MobileAds", true, "Ready"}, {"A.Other", false, "Timeout"}};
    }

    void Simulate() { Services::Simulate(settings); }

    // Mediation events of the rewarded and interstitial formats, with the real time they came at.
    void HearMediation() {
        // Both formats share the same handlers and notes, so the text doesn't say which format
        // spoke; each test loads only one of them through mediation.
        for (auto* format : {&Mediation::Rewarded, &Mediation::Interstitial}) {
            format->OnAdLoadedEvent.Add([this](std::string, MediationAdInfo) { Note("loaded"); });
            format->OnAdLoadFailedEvent.Add([this](std::string, MediationErrorInfo e) {
                Note(fmt::format("failed {}", ErrorCodeName(e.code)));
            });
            format->OnAdDisplayedEvent.Add([this](std::string, MediationAdInfo) { Note("displayed"); });
            format->OnAdRevenuePaidEvent.Add([this](std::string, MediationAdInfo i) {
                Note(fmt::format("paid {} {}", i.networkName, i.revenue));
            });
            format->OnAdReceivedRewardEvent.Add([this](std::string, MediationReward, MediationAdInfo) { Note("reward"); });
            format->OnAdHiddenEvent.Add([this](std::string, MediationAdInfo) { Note("hidden"); });
        }
    }
    // Stamps with unscaled time, which keeps moving when timeScale is 0. Three decimals tell
    // neighbouring frames apart: 65 frames are 1.015625 s, written as 1.016.
    void Note(const std::string& what) { heard.push_back(fmt::format("{:.3f} {}", Time::unscaledTime, what)); }

    SimulationSettings settings;
    std::vector<std::string> heard;
};
}  // namespace

TEST_F(SimulatedNetworkTest, MediationAnswersOnRealTimeWhilePlayIsPaused) {
    Start();
    Simulate();
    HearMediation();
    Mediation::OnSdkInitializedEvent.Add([this](MediationSdkConfiguration) { Note("started"); });
    Time::timeScale = 0;
    Mediation::InitializeSdk();
    // The load is requested without waiting for initialisation, and its second counts from this
    // call: it ends at 1.000, not at 1.500.
    Mediation::LoadRewardedAd("r");
    Frame(64);
    Mediation::ShowRewardedAd("r");
    Frame(64 * 3);
    // The ad is displayed one frame after Show, at 1.016, but its 2 s count from the call at
    // 1.000, so it ends at 3.000. The reward must come before the ad is hidden.
    EXPECT_THAT(heard, ElementsAre("0.500 started", "1.000 loaded", "1.016 displayed", "1.016 paid SimExchange 0.02",
                                   "3.000 reward", "3.000 hidden"));
    EXPECT_EQ(Services::AdsRequested(), 1);
    EXPECT_EQ(Services::AdsShown(), 1);
}

TEST_F(SimulatedNetworkTest, FillRateAndConnectionDecideHowALoadEnds) {
    struct Case { double fill; bool online; const char* mediation; bool partnerAd; std::string partnerError; };
    // The third row has a full fill rate but no connection, which shows that the missing network
    // decides before the fill rate does.
    for (const Case& c : {Case{1, true, "1.000 loaded", true, ""}, Case{0, true, "1.000 failed NoFill", false, "No fill."},
                          Case{1, false, "1.000 failed NoNetwork", false, "Network error."}}) {
        Start();
        settings.SetFillRate(c.fill);
        Simulate();
        HearMediation();
        if (!c.online) Application::internetReachability = NetworkReachability::NotReachable;
        std::shared_ptr<PartnerAd> ad;
        std::string error;
        Mediation::LoadInterstitial("i");
        // The callback brings either an ad or an error. Keeping both results lets the checks below
        // confirm that one is set and the other isn't.
        Partner::LoadInterstitial("p", {}, [&](std::shared_ptr<PartnerAd> a, std::optional<PartnerAdError> e) {
            ad = std::move(a);
            if (e) error = e->message;
        });
        Frame(64);
        // Matching the whole list also proves that a load ends once, not with both a success and a
        // failure. The trailing output prints the fill rate and the connection of the failing row.
        EXPECT_THAT(heard, ElementsAre(c.mediation)) << c.fill << c.online;
        EXPECT_EQ(ad != nullptr, c.partnerAd) << c.fill << c.online;
        EXPECT_EQ(error, c.partnerError) << c.fill << c.online;
    }
}

TEST_F(SimulatedNetworkTest, TheSameSeedGivesTheSameFills) {
    // Keeps one interstitial chain going for 60 s: a fill is shown and the next load starts once
    // it is hidden, a failure loads again at once. Each answer adds a character to `fills`, x for
    // filled and a dot for not. The handlers hold `fills` by reference, so no frame may run on
    // this engine after the lambda returns; the next Start replaces it.
    auto run = [this](uint64_t seed) {
        Start(seed);
        settings.SetFillRate(0.5);
        Simulate();
        std::string fills;
        Mediation::Interstitial.OnAdLoadedEvent.Add([&](std::string, MediationAdInfo) {
            fills += 'x';
            Mediation::ShowInterstitial("i");
        });
        Mediation::Interstitial.OnAdLoadFailedEvent.Add([&](std::string, MediationErrorInfo) {
            fills += '.';
            Mediation::LoadInterstitial("i");
        });
        Mediation::Interstitial.OnAdHiddenEvent.Add([](std::string, MediationAdInfo) { Mediation::LoadInterstitial("i"); });
        Mediation::LoadInterstitial("i");
        Frame(64 * 60);
        return fills;
    };
    std::string first = run(7);
    // A fill takes about 3 s (1 s load, 2 s ad) and a failure 1 s, so even an unbroken run of
    // fills answers at about 1, 4, 7 up to 58 s, which is 20 times. At that length two different
    // seeds are very unlikely to agree by chance.
    EXPECT_GE(first.size(), 20u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(SimulatedNetworkTest, PartnerCallbacksComeThroughTheMainThreadQueue) {
    Start();
    Simulate();
    std::vector<std::string> adapters;
    std::shared_ptr<PartnerAd> ad;
    Partner::Initialize([&](const PartnerInitializationStatus& s) {
        for (const auto& [name, status] : s.adapterStatusMap) adapters.push_back(name);
        Note("initialized");
    });
    // The ad's handlers are attached as soon as it arrives, before Show can raise anything. The
    // error is ignored because the test is online with the settings of Start, so the ad is used
    // without a null check here.
    Partner::LoadAppOpen("o", {}, [&](std::shared_ptr<PartnerAd> a, std::optional<PartnerAdError>) {
        ad = std::move(a);
        Note("loaded");
        ad->OnAdFullScreenContentOpened.Add([this] { Note("opened"); });
        ad->OnAdImpressionRecorded.Add([this] { Note("impression"); });
        ad->OnAdPaid.Add([this](PartnerAdValue v) { Note(fmt::format("paid {} {}", v.currencyCode, v.value)); });
        ad->OnAdFullScreenContentClosed.Add([this] { Note("closed"); });
    });
    Frame(64);
    // Stops the test if no ad came, as the next line dereferences it.
    ASSERT_TRUE(ad);
    ad->Show();
    Frame(64 * 2);
    EXPECT_THAT(adapters, ElementsAre("B.MobileAds", "A.Other"));
    // The paid value is in millionths of the currency: the 0.004 set in Start becomes 4000. The
    // mediation events, by contrast, pass the revenue on as a plain number.
    EXPECT_THAT(heard, ElementsAre("0.500 initialized", "1.000 loaded", "1.016 opened", "1.016 impression",
                                   "1.016 paid USD 4000", "3.000 closed"));
    // A partner ad can be shown once; another showing needs another load.
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(SimulatedNetworkTest, AnalyticsAndAttributionAreRecordedAndTheGameAppendsThemAsJsonLines) {
    auto logBoth = [] {
        Analytics::LogEvent("ad_impression", {{"ad_platform", std::string("Mediation")}, {"value", 0.02}});
        Attribution::TrackAdRevenue({"SimExchange", AdRevenueSource::Mediation, 0.02, "USD", {{"ad_unit", "u"}, {"ad_type", "INTER"}}});
    };
    Start();
    // Without a call to Simulate the services only keep the events in memory, so no file may
    // appear in the data directory.
    logBoth();  // script mode: recorded only
    ASSERT_EQ(Analytics::Events().size(), 1u);
    EXPECT_EQ(Analytics::Events()[0].parameters[1].name, "value");
    EXPECT_EQ(std::get<double>(Analytics::Events()[0].parameters[1].value), 0.02);
    ASSERT_EQ(Attribution::Calls().size(), 1u);
    EXPECT_EQ(Attribution::Calls()[0].extras[1].second, "INTER");
    EXPECT_FALSE(std::filesystem::exists(dataDir / "analytics.jsonl"));

    Simulate();
    // Logged twice so that the second must be appended and not overwrite the first. The files then
    // hold two lines each although three calls were made, as the one before Simulate isn't written
    // later.
    logBoth();
    logBoth();
    // A file that can't be opened gives an empty list, so a missing log shows up as a failed
    // match.
    auto lines = [](const std::filesystem::path& file) {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    EXPECT_THAT(lines(dataDir / "analytics.jsonl"),
                ElementsAre(R"({"time":0.0,"event":"ad_impression","parameters":[["ad_platform","Mediation"],["value",0.02]]})",
                            testing::_));
    EXPECT_THAT(lines(dataDir / "attribution.jsonl"),
                ElementsAre(R"({"time":0.0,"network":"SimExchange","source":"mediation","revenue":0.02,"currency":"USD","extras":[["ad_unit","u"],["ad_type","INTER"]]})",
                            testing::_));
}

TEST_F(SimulatedNetworkTest, AChainOfZeroDelaysMovesOneStepPerFrame) {
    Start();
    settings.mediation.loadSeconds = 0;
    settings.mediation.adSeconds = 0;
    Simulate();
    // These handlers call each other without end: loaded shows, hidden loads. If a zero delay were
    // carried out on the spot, the chain would never leave its first frame.
    Mediation::Interstitial.OnAdLoadedEvent.Add([](std::string id, MediationAdInfo) { Mediation::ShowInterstitial(id); });
    Mediation::Interstitial.OnAdHiddenEvent.Add([](std::string id, MediationAdInfo) { Mediation::LoadInterstitial(id); });
    Mediation::LoadInterstitial("i");
    Frame(6);  // loaded and shown in one frame, dismissed and reloaded in the next
    // Frames 1, 3 and 5 each load and show, frames 2, 4 and 6 each dismiss and reload, which makes
    // three showings.
    EXPECT_EQ(Mediation::ShowCount(), 3);
}

TEST_F(SimulatedNetworkTest, AFullScreenAdTakesTheFocusWhileItPlays) {
    // Notes focus changes in the same list as the ad events, so their relative order is checked
    // too. The pointer must be set before the first focus change, since the handler uses it
    // unchecked.
    struct Focus : Behaviour {
        std::vector<std::string>* heard = nullptr;
        void OnApplicationFocus(bool focused) override {
            heard->push_back(fmt::format("{:.3f} focus {}", Time::unscaledTime, focused));
        }
    };
    struct Case { bool takesFocus; bool focusedBefore; std::vector<std::string> heard; };
    // Focus is lost before "displayed" and returns after "hidden". In the third row the
    // application had no focus to begin with, so the ad takes nothing and must not hand focus back
    // at the end.
    const Case cases[] = {
        {true, true, {"1.000 loaded", "1.016 focus false", "1.016 displayed", "1.016 paid SimExchange 0.02", "3.000 hidden", "3.000 focus true"}},
        {false, true, {"1.000 loaded", "1.016 displayed", "1.016 paid SimExchange 0.02", "3.000 hidden"}},
        {true, false, {"1.000 loaded", "1.016 displayed", "1.016 paid SimExchange 0.02", "3.000 hidden"}},
    };
    for (const Case& c : cases) {
        Start();
        settings.fullScreenAdsTakeFocus = c.takesFocus;
        Simulate();
        HearMediation();
        GameObject::Create("focus").AddComponent<Focus>().heard = &heard;
        if (!c.focusedBefore) Application::isFocused = false;
        Mediation::LoadInterstitial("i");
        Frame(64);
        Mediation::ShowInterstitial("i");
        Frame(64 * 2);
        EXPECT_EQ(heard, c.heard) << c.takesFocus << c.focusedBefore;
    }
}

TEST_F(SimulatedNetworkTest, BannersRefreshAndAVisibleBannerPaysForEachNewAd) {
    Start();
    settings.bannerRefreshSeconds = 10;
    Simulate();
    std::vector<std::string> banner;
    Mediation::Banner.OnAdLoadedEvent.Add([&](std::string, MediationAdInfo) { banner.push_back(fmt::format("{:.0f} loaded", Time::unscaledTime)); });
    Mediation::Banner.OnAdRevenuePaidEvent.Add([&](std::string, MediationAdInfo) { banner.push_back(fmt::format("{:.0f} paid", Time::unscaledTime)); });
    Mediation::CreateBanner("b", BannerPosition::TopCenter);
    // The banner is made visible before its first ad has arrived, so the first payment comes with
    // that load.
    Mediation::ShowBanner("b");
    Frame(64 * 13);  // a refresh asks 10 s after the last answer, which takes 1 s
    // The first answer comes at 1 s, the refresh is asked at 11 s and answered at 12 s. The
    // following request would be due at 22 s, well after the 13 s run here, hence two requests and
    // two showings. Times are rounded to whole seconds, so a frame more or less doesn't matter.
    EXPECT_THAT(banner, ElementsAre("1 loaded", "1 paid", "12 loaded", "12 paid"));
    EXPECT_EQ(Mediation::RequestCount(), 2);
    EXPECT_EQ(Mediation::ShowCount(), 2);
}

/*
 * Covers the two banners and the medium rectangle from creation to showing, hiding and their
 * callbacks. A test loads the scene, sets the format switches on the setting component and only
 * then starts the mediation SDK, since the formats are created at that moment. Ads are then
 * loaded, clicked, paid or failed by script, and the results are read from the simulated views and
 * the log. Tests that loop over cases rebuild the engine each round and call SetUp again, which
 * also resets the manager's static flags.
 */
#include <gmock/gmock.h>

#include "ads/AdsScripts/RemoteConfig.h"
#include "ads/AdsScripts/ShowMediumRectangle.h"
#include "engine/Application.h"
#include "services/Analytics.h"
#include "services/Mediation.h"
#include "tests/ads/AdFormatsScene.h"

using ::testing::ElementsAre;

namespace {
constexpr const char* kBanner = "a3f1c2d4e5b60701";
constexpr const char* kBanner2 = "a3f1c2d4e5b60702";
constexpr const char* kMRec = "a3f1c2d4e5b60703";

class Banners : public AdFormatsScene {
protected:
    // Both banners and the medium rectangle allowed, set up when the mediation SDK starts.
    void StartFormats(const nlohmann::json& fields, bool adaptive = true) {
        // Loading comes first because the switches live on a component of the scene. They are set
        // directly, without a fetch, and must be in place before the mediation start reads them.
        LoadWith(fields);
        Setting().AdBanner = Setting().AdBanner2 = Setting().AdMrec = true;
        Setting().AdBannerAdaptive = adaptive;
        StartMediation();
        Debug::ClearCapture();
    }
};
}  // namespace

TEST_F(Banners, TheSwitchesDecideWhatIsCreatedAndHow) {
    struct Case {
        bool banner, adaptive, banner2, mrec;
        std::vector<std::string> lines;
    };
    // The second case keeps banner 2 off although the scene asks for a double banner, so the scene
    // field alone does not create it.
    const Case cases[] = {
        {false, true, false, false, {}},
        {true, false, false, false, {"Initialized Banner"}},
        {true, true, true, true, {"Initialized Banner", "Initialized Banner2", "Initial MRec Mediation"}},
    };
    for (const Case& c : cases) {
        engine.reset();
        SetUp();
        // the scene's position matters only to a non-adaptive banner 1
        LoadWith({{"isDoubleBannerBanner", true}, {"_BannerPosition", 8}, {"_BannerPosition2", 7}});
        Setting().AdBanner = c.banner;
        Setting().AdBannerAdaptive = c.adaptive;
        Setting().AdBanner2 = c.banner2;
        Setting().AdMrec = c.mrec;
        StartMediation();
        // Starting the mediation SDK also sets up the full-screen formats, so the log is narrowed
        // to banner and rectangle lines before the comparison.
        std::vector<std::string> lines;
        for (const std::string& t : Texts())
            if (t.find("Banner") != std::string::npos || t.find("MRec") != std::string::npos) lines.push_back(t);
        EXPECT_EQ(lines, c.lines);
        const Mediation::AdView* b = Mediation::FindBanner(kBanner);
        // A format that is switched off has no view at all, rather than a hidden one.
        ASSERT_EQ(b != nullptr, c.banner);
        if (b) {
            using Param = std::pair<std::string, std::string>;
            // An adaptive banner goes to the top centre whatever the scene says. Otherwise the
            // scene's value 8 puts it at the bottom right, with a fixed width of 300 and no
            // background colour.
            EXPECT_EQ(b->position, c.adaptive ? AdViewPosition::TopCenter : AdViewPosition::BottomRight);
            // The parameter is passed in both modes, with an explicit "false" for a fixed banner.
            EXPECT_THAT(b->extraParameters, ElementsAre(Param{"adaptive_banner", c.adaptive ? "true" : "false"}));
            EXPECT_EQ(b->width.has_value(), !c.adaptive);
            if (b->width) {
                EXPECT_EQ(*b->width, 300);
            }
            EXPECT_EQ(b->backgroundColor.has_value(), c.adaptive);
            EXPECT_FALSE(b->visible);  // created hidden
        }
        const Mediation::AdView* b2 = Mediation::FindBanner(kBanner2);
        ASSERT_EQ(b2 != nullptr, c.banner2);
        if (b2) {
            EXPECT_EQ(b2->position, AdViewPosition::BottomCenter);
        }
        const Mediation::AdView* m = Mediation::FindMRec(kMRec);
        ASSERT_EQ(m != nullptr, c.mrec);
        if (m) {
            EXPECT_EQ(m->position, AdViewPosition::BottomLeft);
        }
    }
}

TEST_F(Banners, EachShowPassesOnlyWithAdsOnOnlineSwitchedOnAndLoaded) {
    enum class Gate { None, AdsFlag, Offline, Switch, NotLoaded };
    // Member pointers pair each format's show method with its own switch, so one loop can run
    // three formats through five gates, fifteen fresh engines in all.
    struct Format {
        const char* unit;
        const char* line;
        void (Ads_Manager::*show)();
        bool RemoteConfigurationSetting::*switchOn;
    };
    const Format formats[] = {
        {kBanner, "Show Banner", &Ads_Manager::ShowSmallBanner, &RemoteConfigurationSetting::AdBanner},
        {kBanner2, "Show Banner2", &Ads_Manager::ShowSmallBanner2, &RemoteConfigurationSetting::AdBanner2},
        {kMRec, "Show MRec Mediation", &Ads_Manager::ShowMRecAdsMed, &RemoteConfigurationSetting::AdMrec},
    };
    for (const Format& f : formats) {
        for (Gate gate : {Gate::None, Gate::AdsFlag, Gate::Offline, Gate::Switch, Gate::NotLoaded}) {
            engine.reset();
            SetUp();
            // The flag is set again in each round, so the round that turns it off cannot affect
            // the next.
            RemoteConfig::SetIsAddEnable(true);
            StartFormats({{"isDoubleBannerBanner", true}});
            // The gates are closed one at a time, after everything else is in place, so a refused
            // show can be put down to that single condition.
            if (gate != Gate::NotLoaded) {
                ASSERT_TRUE(MediationScript::Load(f.unit));
            }
            if (gate == Gate::AdsFlag) RemoteConfig::SetIsAddEnable(false);
            if (gate == Gate::Offline) Application::internetReachability = NetworkReachability::NotReachable;
            if (gate == Gate::Switch) Setting().*f.switchOn = false;  // a later fetch switched it off
            Debug::ClearCapture();
            (Manager().*f.show)();
            const bool shown = gate == Gate::None;
            EXPECT_EQ(Count(f.line), shown ? 1 : 0) << f.line << static_cast<int>(gate);
            // The unit is compared as a string, by content and not by pointer, to choose between
            // the two lookups.
            const Mediation::AdView* view =
                f.unit == std::string(kMRec) ? Mediation::FindMRec(f.unit) : Mediation::FindBanner(f.unit);
            // Loading did not show the view by itself here, because the scene leaves isShowBanner
            // unset. Visibility therefore depends on the show call alone.
            EXPECT_EQ(view->visible, shown) << f.line << static_cast<int>(gate);
        }
    }
    // Hides have no gate.
    RemoteConfig::SetIsAddEnable(false);
    // This still uses the engine of the last round, where the rectangle was never loaded, and ads
    // are now off as well. The hides log all the same.
    Debug::ClearCapture();
    Manager().HideBannerMed();
    Manager().HideBanner2Med();
    Manager().HideMRecAdsMed();
    EXPECT_THAT(Texts(), ElementsAre("Hide Banner", "Hide Banner2", "Hide MRec Mediation"));
    EXPECT_FALSE(Mediation::FindMRec(kMRec)->visible);
}

// The banner notifications are per format: with banner 2 set up, both handler sets hear every banner.
TEST_F(Banners, BothBannerHandlerSetsHearEitherBanner) {
    for (bool second : {false, true}) {
        engine.reset();
        SetUp();
        // With isShowBanner set, a loaded notification leads straight to a show, so each handler
        // set that hears it adds its own pair of lines.
        StartFormats({{"isDoubleBannerBanner", second}, {"isShowBanner", true}});
        // Only banner 1 is loaded, yet banner 2 is shown too when it is set up, because its
        // handlers take the same notification as their own.
        ASSERT_TRUE(MediationScript::Load(kBanner));
        if (second)
            EXPECT_THAT(Texts(), ElementsAre("Banner ad loaded", "Show Banner", "Banner ad loaded", "Show Banner2"));
        else
            EXPECT_THAT(Texts(), ElementsAre("Banner ad loaded", "Show Banner"));

        Debug::ClearCapture();
        ASSERT_TRUE(MediationScript::Click(kBanner));
        EXPECT_EQ(Count("Banner ad clicked"), second ? 2 : 1);
        // A click marks the app-open ad as not to be shown. The flag was cleared by the first
        // frame, so the click is what raised it.
        EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);

        // one paid impression, one event: a single revenue subscription serves both banners
        const char* last = second ? kBanner2 : kBanner;
        ASSERT_TRUE(MediationScript::PayRevenue(last, 0.01));
        EXPECT_EQ(Analytics::Events().size(), 1u);

        // In the double case it is banner 2 that fails, and banner 1 can no longer be shown
        // either.
        ASSERT_TRUE(MediationScript::FailLoad(last, MediationErrorCode::NoFill));
        EXPECT_EQ(Count("Banner ad failed to load with error code: NoFill"), second ? 2 : 1);
        Debug::ClearCapture();
        Manager().ShowSmallBanner();  // a failure of either unit clears both flags
        Manager().ShowSmallBanner2();
        EXPECT_TRUE(Debug::Lines().empty()) << second;
    }
}

TEST_F(Banners, TheMediumRectangleIsOnScreenWhileItsComponentIsEnabledAfterItLoaded) {
    StartFormats({});
    GameObject& holder = GameObject::Create("mrec");
    // The component asks for the rectangle when it is enabled. That request came too early and is
    // not repeated once the ad loads, so the holder has to be switched off and on again.
    holder.AddComponent<ShowMediumRectangle>();  // enabled before the rectangle loaded
    ASSERT_TRUE(MediationScript::Load(kMRec));
    EXPECT_THAT(Texts(), ElementsAre("MRec ad loaded"));
    EXPECT_FALSE(Mediation::FindMRec(kMRec)->visible);
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_TRUE(Mediation::FindMRec(kMRec)->visible);
    holder.SetActive(false);
    EXPECT_FALSE(Mediation::FindMRec(kMRec)->visible);
    // The first hide comes from switching off a holder whose rectangle was not yet visible:
    // disabling hides without checking. Showing then logs a second line for the new position.
    EXPECT_THAT(Texts(), ElementsAre("MRec ad loaded", "Hide MRec Mediation", "Show MRec Mediation",
                                     "Show MRec on New Position", "Hide MRec Mediation"));
    // The rectangle is hidden by now, but its click handler still works and raises the same flag
    // as a banner click.
    ASSERT_TRUE(MediationScript::Click(kMRec));
    EXPECT_TRUE(Ads_Manager::OppenApp_Not_Shown);
}

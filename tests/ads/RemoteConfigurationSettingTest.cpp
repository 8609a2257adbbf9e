/*
 * Checks how fetched remote values are copied into the stored settings and the scene's ad
 * switches, and how that copy then starts the ad networks. The tests load the scene, start the
 * cloud services, hand over a configuration with its origin through Fetch, and read the
 * destinations back. The copy comes first and the start of the ads second, and the second step
 * must run even when the cloud or the fetch fails. Stored preferences outlast a single fetch, so
 * tests that compare values seed or reset them beforehand.
 */
#include <gmock/gmock.h>

#include <fstream>
#include <functional>

#include "ads/AdsScripts/GameLinksConfig.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "engine/store/PlayerPrefs.h"
#include "services/Mediation.h"
#include "services/Partner.h"
#include "tests/ads/AdsScene.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {
using Switches = RemoteConfigurationSetting;

// Ties one stored value to the key that feeds it. The name serves failure messages alone, and
// several names differ from their key, such as AdBanner, which is fed by MedBanner1.
struct Destination {
    const char* name;
    const char* remoteKey;
    // Values held by the component are read from the argument; those kept in RemoteConfig ignore
    // it. One signature lets a single loop check both kinds.
    std::function<bool(const Switches&)> read;
};

// Every boolean destination and the remote key that writes it.
const Destination kBooleans[] = {
    {"isAd", "IsAdShow", [](const Switches& s) { return s.isAd; }},
    {"IsAddEnable", "IsAdShow", [](const Switches&) { return RemoteConfig::IsAddEnable(); }},
    {"IshowMenuAd1st", "IsShowMenuAd1st", [](const Switches&) { return RemoteConfig::IshowMenuAd1st(); }},
    {"IshowMenuAd2nd", "IshowMenuAd2nd", [](const Switches&) { return RemoteConfig::IshowMenuAd2nd(); }},
    {"IshowMenuAd3rd", "IshowMenuAd3rd", [](const Switches&) { return RemoteConfig::IshowMenuAd3rd(); }},
    {"IshowMenuAd4th", "IshowMenuAd4th", [](const Switches&) { return RemoteConfig::IshowMenuAd4th(); }},
    {"MainMenu2ndMedAppOpen", "MainMenu2ndMedAppOpen",
     [](const Switches&) { return RemoteConfig::MainMenu2ndMedAppOpen(); }},
    {"ShowPartner3rdAd", "ShowPartner3rdAd", [](const Switches&) { return RemoteConfig::ShowPartner3rdAd(); }},
    {"ShowPartner4thAd", "showPartner4thAd", [](const Switches&) { return RemoteConfig::ShowPartner4thAd(); }},
    {"IsEnableAppOpen", "isShowAppOpen", [](const Switches&) { return RemoteConfig::IsEnableAppOpen(); }},
    {"PartnerFirstAd", "MainMenu1stPartnerAd", [](const Switches&) { return RemoteConfig::PartnerFirstAd(); }},
    {"PartnerSecondAd", "MainMenu2ndPartnerAd", [](const Switches&) { return RemoteConfig::PartnerSecondAd(); }},
    {"IsShowRoyalpass", "ShowSelections", [](const Switches&) { return RemoteConfig::IsShowRoyalpass(); }},
    {"IsDisableSelection", "HideAllLoadingAfterOneTimeShow",
     [](const Switches&) { return RemoteConfig::IsDisableSelection(); }},
    {"ShowAlternativeIntersitial", "ShowAlternativeIntersitial",
     [](const Switches&) { return RemoteConfig::ShowAlternativeIntersitial(); }},
    {"AdBanner", "MedBanner1", [](const Switches& s) { return s.AdBanner; }},
    {"AdBannerAdaptive", "AdBannerAdaptive", [](const Switches& s) { return s.AdBannerAdaptive; }},
    {"AdBanner2", "MedBanner2", [](const Switches& s) { return s.AdBanner2; }},
    {"AdMrec", "AdMrec", [](const Switches& s) { return s.AdMrec; }},
    {"FirstPartnerAppOpen", "PartnerFirsAppOpen", [](const Switches& s) { return s.FirstPartnerAppOpen; }},
    {"CloseAppOpen", "IsShowAppOpenOnClose", [](const Switches& s) { return s.CloseAppOpen; }},
    {"showappOpenOnPartnerClose", "IsShowAppOpenOnPartnerIntersitialClose",
     [](const Switches& s) { return s.showappOpenOnPartnerClose; }},
    {"SecondPartnerAppOpen", "PartnerSecondAppOpen", [](const Switches& s) { return s.SecondPartnerAppOpen; }},
    {"showMedAppOpenOnPartnerClose", "showMedAppOpenOnPartnerClose",
     [](const Switches& s) { return s.showMedAppOpenOnPartnerClose; }},
};

// Seeds every destination with the opposite of what a missing key must write, so that an untouched
// value cannot pass for a written one.
class RemoteFetch : public AdsScene {
protected:
    // Old values a fetch must overwrite: every flag and switch on, a break time, links; and
    // the three values no fetch writes away from their defaults.
    void SeedOldValues() {
        // The flags go straight into the preferences under their own keys, without the remote
        // names.
        for (const char* key :
             {RemoteConfig::IsAddEnableKey, RemoteConfig::ShowAlternativeIntersitialkey, RemoteConfig::partner1stad,
              RemoteConfig::partner2ndad, RemoteConfig::ShowRoyalpasskey, RemoteConfig::showSelectionkey,
              RemoteConfig::IsEnableAppOpenKey, RemoteConfig::IshowMenuAdKey, RemoteConfig::IshowMenuAd2ndKey,
              RemoteConfig::IshowMenuAd3rdKey, RemoteConfig::IshowMenuAd4thKey, RemoteConfig::medappOpenKey,
              RemoteConfig::ShowPartner3rdAdKey, RemoteConfig::ShowPartner4thAdKey})
            PlayerPrefs::SetInt(key, 1);
        RemoteConfig::SetAdsBrakeTime(99);
        GameLinksConfig::SetMoreGamesLink("https://old.example/more");
        GameLinksConfig::SetPrivacyLink("https://old.example/privacy");
        // This value, the next one and the rate link are the ones a fetch must leave alone; the
        // test expects them back exactly as set here.
        RemoteConfig::SetMainMenuPlayClickAd(true);
        RemoteConfig::SetIsShowLoadingAds(false);
        GameLinksConfig::SetRateUsLink("https://old.example/rate");
        Switches& s = Setting();
        s.isAd = s.AdBanner = s.AdBannerAdaptive = s.AdBanner2 = s.AdMrec = s.FirstPartnerAppOpen = s.CloseAppOpen =
            s.showappOpenOnPartnerClose = s.SecondPartnerAppOpen = s.showMedAppOpenOnPartnerClose = true;
    }
};
}  // namespace

TEST_F(RemoteFetch, EachBooleanKeyAloneTurnsOnItsOwnPlaceAndAMissingKeyIsWrittenFalseZeroOrEmpty) {
    Load();
    StartCloud();
    std::vector<std::string> keys = {""};  // first the empty configuration
    // Two destinations share IsAdShow, and it must be tried once. Only the last key added is
    // compared, so destinations with the same key have to stand next to each other in the table.
    for (const Destination& d : kBooleans)
        if (keys.back() != d.remoteKey) keys.push_back(d.remoteKey);
    // 24 destinations share 23 different keys, and the empty configuration makes 24 rounds. A new
    // key in the table changes this number.
    ASSERT_EQ(keys.size(), 24u);
    for (const std::string& on : keys) {
        // Seeding again in every round turns all flags back on, so a false afterwards was written
        // by this round's fetch.
        SeedOldValues();
        Fetch(ConfigOrigin::Remote, on.empty() ? nlohmann::json::object() : nlohmann::json{{on, true}});
        // The comparison is by text. With IsAdShow on, two destinations must be true and the rest
        // false; in the empty round no key matches, so all must be false.
        for (const Destination& d : kBooleans)
            EXPECT_EQ(d.read(Setting()), d.remoteKey == on) << on << " -> " << d.name;
        // The 99 seeded before must be overwritten with 0, not kept because the key was missing.
        EXPECT_EQ(RemoteConfig::AdsBrakeTime(), 0) << on;
        EXPECT_EQ(GameLinksConfig::MoreGamesLink(), "") << on;
        EXPECT_EQ(GameLinksConfig::PrivacyLink(), "") << on;
        EXPECT_TRUE(RemoteConfig::MainMenuPlayClickAd()) << on;
        EXPECT_FALSE(RemoteConfig::IsShowLoadingAds()) << on;
        EXPECT_EQ(GameLinksConfig::RateUsLink(), "https://old.example/rate") << on;
    }
}

TEST_F(RemoteFetch, TheBundledConfigurationFillsTheBreakTimeAndTheLinks) {
    Load();
    StartCloud();
    // Reads the configuration from the game's assets, so editing the break time or the links there
    // means changing the values expected below.
    Fetch(ConfigOrigin::Remote,
          nlohmann::json::parse(std::ifstream(std::filesystem::path(GAME_ASSETS_DIR) / "remote-config.json")));
    EXPECT_EQ(RemoteConfig::AdsBrakeTime(), 40);
    EXPECT_EQ(GameLinksConfig::MoreGamesLink(), "https://example.com/games/more");
    EXPECT_EQ(GameLinksConfig::PrivacyLink(), "https://example.com/games/privacy");
    EXPECT_TRUE(Debug::Contains("Fetched value for 'someKey': fetchedValue"));
    // This test seeds nothing, so a stored key could only have come from the fetch.
    EXPECT_FALSE(PlayerPrefs::HasKey(RemoteConfig::IsShowLoadingAdsKey));  // never fetched
}

TEST_F(RemoteFetch, EveryOriginCopiesAndStartsTheAdsAndOnlyThreeOriginsSaySo) {
    struct Case {
        ConfigOrigin origin;
        const char* line;  // nullptr: none
    };
    Load();
    StartCloud();
    for (Case c :
         {Case{ConfigOrigin::Remote, "Using remote configuration values."},
          Case{ConfigOrigin::Cached, "Using cached configuration values."},
          Case{ConfigOrigin::Default, "Using default configuration values."}, Case{ConfigOrigin::Other, nullptr}}) {
        // Back to false in every round, so the true checked at the end shows that this origin's
        // values were copied and not left over from the round before.
        RemoteConfig::SetIsAddEnable(false);
        Debug::ClearCapture();
        Fetch(c.origin, {{"IsAdShow", true}});
        // These two lines are the same for every origin; a named origin adds its own line in
        // front. The configuration here lacks someKey, so the default is logged, while the bundled
        // one gives fetchedValue.
        std::vector<std::string> expected = {"Initial Mediation", "Fetched value for 'someKey': defaultValue"};
        if (c.line) expected.insert(expected.begin(), c.line);
        EXPECT_EQ(Texts(), expected) << static_cast<int>(c.origin);
        EXPECT_TRUE(RemoteConfig::IsAddEnable()) << static_cast<int>(c.origin);
    }
}

TEST_F(RemoteFetch, TheNetworksStartOnlyOnceEveryValueIsStoredAndTheKeyIsNeverLogged) {
    Load();
    StartCloud();
    std::string privacyAtStart;
    // The sink runs at the moment a line is logged, so it catches what was stored exactly when the
    // start is announced. Reading the link after Fetch would say nothing about the order.
    Debug::SetSink([&](const LogLine& line) {
        if (line.text == "Initial Mediation") privacyAtStart = GameLinksConfig::PrivacyLink();
    });
    Fetch(ConfigOrigin::Remote, {{"privacylink", "https://example.com/p"}});  // the last value copied
    // The sink refers to a local variable of this test and must be removed before that goes out of
    // scope.
    Debug::SetSink(nullptr);
    EXPECT_EQ(privacyAtStart, "https://example.com/p");
    // The exact order matters here: consent and the key are given before the SDK is initialized.
    EXPECT_THAT(Mediation::Calls(), ElementsAre("SetHasUserConsent true", "SetSdkKey", "InitializeSdk"));
    EXPECT_THAT(Partner::Calls(), ElementsAre("Initialize"));  // without waiting for the mediation SDK
    // The recorded call above carries no value for the key, and this loop makes sure that no log
    // line does.
    for (const LogLine& l : Debug::Lines()) EXPECT_THAT(l.text, ::testing::Not(HasSubstr(kSdkKey)));
}

TEST_F(RemoteFetch, AFailedCloudStartOrFetchRequestStillCopiesFromTheCacheOrTheDefaultsAndStartsTheAds) {
    Load();
    ASSERT_TRUE(RemoteConfigScript::FailInitialization("project not linked"));
    Frame();
    EXPECT_THAT(Texts(),
                ElementsAre(HasSubstr("System Memory"), "Cloud services failed to initialize: project not linked"));
    EXPECT_EQ(Debug::Lines().back().level, LogLevel::Error);
    // The failed start is logged as an error, but a fetch request goes out all the same.
    ASSERT_EQ(RemoteConfigScript::PendingFetches(), 1);

    // A failed fetch given a configuration behaves as if that were the cache: its flag and its
    // break time of 30 are copied.
    ASSERT_TRUE(RemoteConfigScript::FailFetch("HTTP 503", nlohmann::json{{"IsAdShow", true}, {"AdsBrakeTime", 30}}));
    EXPECT_TRUE(Debug::Contains("Using cached configuration values."));
    EXPECT_TRUE(RemoteConfig::IsAddEnable());
    EXPECT_EQ(RemoteConfig::AdsBrakeTime(), 30);
    EXPECT_EQ(Count("Initial Mediation"), 1);

    RemoteConfigService::FetchConfigs();
    // Without a configuration the failure falls back to the defaults.
    ASSERT_TRUE(RemoteConfigScript::FailFetch("HTTP 503"));
    EXPECT_TRUE(Debug::Contains("Using default configuration values."));
    // The flag was true from the cache a moment ago, so false shows that the defaults overwrote
    // it.
    EXPECT_FALSE(RemoteConfig::IsAddEnable());
    // Every completed copy starts the ads, so the second fetch gives a second line.
    EXPECT_EQ(Count("Initial Mediation"), 2);
}

TEST_F(RemoteFetch, AMissingAdManagerStopsOnlyTheAdStartWithOneErrorLine) {
    // Builds the scene without the ad manager; the copying part is still there.
    Load(Scene("ads", false));
    StartCloud();
    Debug::ClearCapture();
    Fetch(ConfigOrigin::Remote, {{"IsAdShow", true}, {"AdsBrakeTime", 45}});
    EXPECT_TRUE(RemoteConfig::IsAddEnable());
    EXPECT_EQ(RemoteConfig::AdsBrakeTime(), 45);
    EXPECT_TRUE(Mediation::Calls().empty());
    // The values are copied without complaint, and the single error comes afterwards, when the
    // start looks for the manager.
    EXPECT_THAT(Texts(), ElementsAre("Using remote configuration values.", HasSubstr("Ads_Manager")));
    EXPECT_EQ(Debug::Lines().back().level, LogLevel::Error);
}

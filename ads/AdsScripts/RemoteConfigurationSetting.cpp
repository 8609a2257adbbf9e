/*
 * Moves the remote configuration into the game and then starts the ad networks. Control runs from
 * Start into a routine that waits for the cloud services, subscribes to the completion event and
 * requests a fetch; the rest happens in the handler once that event fires. One table drives the
 * handler, each row pairing a remote key with the function that stores its value. The whole table
 * is copied before mediation is initialized, so the ad manager starts with the new switches rather
 * than those of the scene.
 */
#include "ads/AdsScripts/RemoteConfigurationSetting.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <variant>

#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/GameLinksConfig.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "engine/Debug.h"
#include "engine/Schema.h"
#include "services/CloudServices.h"
#include "services/RemoteConfigService.h"

REGISTER_COMPONENT(RemoteConfigurationSetting);

namespace {
using Setting = RemoteConfigurationSetting;
using StoreBool = void (*)(Setting&, bool);
using StoreInt = void (*)(Setting&, int);
using StoreString = void (*)(Setting&, const std::string&);

// One remote value and where it goes; a key the configuration lacks is written as false,
// 0 or an empty string.
struct RemoteValue {
    // The name in the remote configuration. It need not resemble the setter it feeds:
    // ShowSelections goes to SetIsShowRoyalpass and HideAllLoadingAfterOneTimeShow to
    // SetIsDisableSelection, so read the pairing from the row and not from the spelling.
    const char* key;
    // The alternative held also fixes the type that is read: Copy picks GetBool, GetInt or
    // GetString by it.
    std::variant<StoreBool, StoreInt, StoreString> store;
};

// In fetch order.
const RemoteValue kRemoteValues[] = {
    {"IsAdShow", StoreBool{[](Setting& s, bool v) {
         // The one row with two targets: the component's own copy and the stored flag have to
         // change together.
         s.isAd = v;
         RemoteConfig::SetIsAddEnable(v);
     }}},
    {"IsShowMenuAd1st", StoreBool{[](Setting&, bool v) { RemoteConfig::SetIshowMenuAd1st(v); }}},
    {"IshowMenuAd2nd", StoreBool{[](Setting&, bool v) { RemoteConfig::SetIshowMenuAd2nd(v); }}},
    {"IshowMenuAd3rd", StoreBool{[](Setting&, bool v) { RemoteConfig::SetIshowMenuAd3rd(v); }}},
    {"IshowMenuAd4th", StoreBool{[](Setting&, bool v) { RemoteConfig::SetIshowMenuAd4th(v); }}},
    {"MainMenu2ndMedAppOpen", StoreBool{[](Setting&, bool v) { RemoteConfig::SetMainMenu2ndMedAppOpen(v); }}},
    {"ShowPartner3rdAd", StoreBool{[](Setting&, bool v) { RemoteConfig::SetShowPartner3rdAd(v); }}},
    {"showPartner4thAd", StoreBool{[](Setting&, bool v) { RemoteConfig::SetShowPartner4thAd(v); }}},
    {"isShowAppOpen", StoreBool{[](Setting&, bool v) { RemoteConfig::SetIsEnableAppOpen(v); }}},
    {"MainMenu1stPartnerAd", StoreBool{[](Setting&, bool v) { RemoteConfig::SetPartnerFirstAd(v); }}},
    {"MainMenu2ndPartnerAd", StoreBool{[](Setting&, bool v) { RemoteConfig::SetPartnerSecondAd(v); }}},
    {"ShowSelections", StoreBool{[](Setting&, bool v) { RemoteConfig::SetIsShowRoyalpass(v); }}},
    {"HideAllLoadingAfterOneTimeShow", StoreBool{[](Setting&, bool v) { RemoteConfig::SetIsDisableSelection(v); }}},
    {"AdsBrakeTime", StoreInt{[](Setting&, int v) { RemoteConfig::SetAdsBrakeTime(v); }}},
    {"ShowAlternativeIntersitial", StoreBool{[](Setting&, bool v) { RemoteConfig::SetShowAlternativeIntersitial(v); }}},
    {"MedBanner1", StoreBool{[](Setting& s, bool v) { s.AdBanner = v; }}},
    {"AdBannerAdaptive", StoreBool{[](Setting& s, bool v) { s.AdBannerAdaptive = v; }}},
    {"MedBanner2", StoreBool{[](Setting& s, bool v) { s.AdBanner2 = v; }}},
    {"AdMrec", StoreBool{[](Setting& s, bool v) { s.AdMrec = v; }}},
    {"PartnerFirsAppOpen", StoreBool{[](Setting& s, bool v) { s.FirstPartnerAppOpen = v; }}},
    {"IsShowAppOpenOnClose", StoreBool{[](Setting& s, bool v) { s.CloseAppOpen = v; }}},
    {"IsShowAppOpenOnPartnerIntersitialClose", StoreBool{[](Setting& s, bool v) { s.showappOpenOnPartnerClose = v; }}},
    {"PartnerSecondAppOpen", StoreBool{[](Setting& s, bool v) { s.SecondPartnerAppOpen = v; }}},
    {"showMedAppOpenOnPartnerClose", StoreBool{[](Setting& s, bool v) { s.showMedAppOpenOnPartnerClose = v; }}},
    {"moregamelink", StoreString{[](Setting&, const std::string& v) { GameLinksConfig::SetMoreGamesLink(v); }}},
    {"privacylink", StoreString{[](Setting&, const std::string& v) { GameLinksConfig::SetPrivacyLink(v); }}},
};

// A variant holds one alternative, so exactly one of the three tests succeeds for a row with a
// store. AdsBrakeTime holds a StoreInt: the first test gives null, the second calls GetInt with 0
// as the fallback, and the third gives null. A fetch without that key therefore replaces the
// stored seconds with 0.
void Copy(const RemoteValue& value, Setting& setting, const RuntimeConfig& config) {
    if (auto* store = std::get_if<StoreBool>(&value.store)) (*store)(setting, config.GetBool(value.key, false));
    if (auto* store = std::get_if<StoreInt>(&value.store)) (*store)(setting, config.GetInt(value.key, 0));
    if (auto* store = std::get_if<StoreString>(&value.store)) (*store)(setting, config.GetString(value.key, ""));
}

// Returns null for an origin that has no line of its own, and the handler then logs nothing about
// it.
const char* OriginLine(ConfigOrigin origin) {
    switch (origin) {
        case ConfigOrigin::Remote:
            return "Using remote configuration values.";
        case ConfigOrigin::Cached:
            return "Using cached configuration values.";
        case ConfigOrigin::Default:
            return "Using default configuration values.";
        case ConfigOrigin::Other:
            break;
    }
    // Reached by Other and by a value outside the enumeration.
    return nullptr;
}

// Neither attribute record has fields.
template <class Attributes>
nlohmann::json AsJson(const Attributes&) {
    // An explicit object, because a default-constructed json is null and would be sent as null
    // instead of {}.
    return nlohmann::json::object();
}
}  // namespace

// Ties data names to members. Values loaded through these names hold until the handler overwrites
// the switches; adsManager is not in the remote table and keeps its scene value.
void RemoteConfigurationSetting::Describe(Schema<RemoteConfigurationSetting>& s) {
    s.Field("adsManager", &Setting::adsManager)
        .Field("isAd", &Setting::isAd)
        .Field("AdBanner", &Setting::AdBanner)
        .Field("AdBannerAdaptive", &Setting::AdBannerAdaptive)
        .Field("AdBanner2", &Setting::AdBanner2)
        .Field("AdMrec", &Setting::AdMrec)
        .Field("FirstPartnerAppOpen", &Setting::FirstPartnerAppOpen)
        .Field("CloseAppOpen", &Setting::CloseAppOpen)
        .Field("showappOpenOnPartnerClose", &Setting::showappOpenOnPartnerClose)
        .Field("SecondPartnerAppOpen", &Setting::SecondPartnerAppOpen)
        .Field("showMedAppOpenOnPartnerClose", &Setting::showMedAppOpenOnPartnerClose);
}

// Start returns without waiting; the routine carries on across later frames until the services are
// ready.
void RemoteConfigurationSetting::Start() { StartRoutine(StartUp()); }

// The fetch is not awaited: the handler does the rest.
Routine RemoteConfigurationSetting::StartUp() {
    // Resumes after a failed start as well, since the inner routine catches CloudServicesError
    // itself.
    co_await InitializeCloudServices();
    // Subscribed before the request, so that a fetch completing at once still finds its handler.
    // Nothing here unsubscribes after the first response, so a later completion runs the copy and
    // InitializeMediation again.
    RemoteConfigService::FetchCompleted.Add(*this,
                                            [this](ConfigResponse response) { OnRemoteConfigFetched(response); });
    RemoteConfigService::FetchConfigs(AsJson(UserAttributes{}), AsJson(AppAttributes{}));
}

// A failed start is logged and start-up goes on: the fetch still answers from the cache or
// the defaults.
Routine RemoteConfigurationSetting::InitializeCloudServices() {
    // The lambda below holds its own copy of this pointer, so the task stays alive for as long as
    // the condition is polled.
    std::shared_ptr<const ServiceTask> task = CloudServices::InitializeAsync();
    // Named: GCC 12 destroys a capturing lambda made inside the co_await expression twice.
    WaitUntil initialized{[task] { return task->IsCompleted(); }};
    co_await initialized;
    try {
        // Called only once the task has completed. It turns a recorded failure into an exception,
        // so the success line is skipped; exceptions other than CloudServicesError leave the
        // routine.
        task->ThrowIfFaulted();
        Debug::Log("Cloud services initialized.");
    } catch (const CloudServicesError& e) {
        Debug::LogError(fmt::format("Cloud services failed to initialize: {}", e.what()));
    }
}

void RemoteConfigurationSetting::OnRemoteConfigFetched(const ConfigResponse& configResponse) {
    if (const char* line = OriginLine(configResponse.requestOrigin)) Debug::Log(line);
    for (const RemoteValue& value : kRemoteValues) Copy(value, *this, RemoteConfigService::AppConfig());
    // Must stay after the loop, and needs adsManager to be set by the scene data.
    adsManager->InitializeMediation();
    // This key is not in the table and its value is only logged; without it the line shows
    // defaultValue.
    Debug::Log(fmt::format("Fetched value for 'someKey': {}",
                           RemoteConfigService::AppConfig().GetString("someKey", "defaultValue")));
}

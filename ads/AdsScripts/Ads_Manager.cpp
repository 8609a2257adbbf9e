/*
 * Brings up two ad networks and turns their start reports into format setup and first loads. Awake
 * settles which manager is the instance and sets adsStatus, which the partner loads test later.
 * InitializeMediation then starts both networks, and each reports back through its own callback:
 * OnMediationInitialized sets up the mediation formats once, while OnPartnerInitialized looks
 * through the adapters and asks for the partner ads. Neither callback waits for the other, so code
 * in one must not rely on the other having run. The no-ad notice and the revenue logging stand
 * apart from this path.
 */
#include "ads/AdsScripts/Ads_Manager.h"

#include "ads/AdsScripts/RemoteConfigurationSetting.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/render/Screen.h"
#include "services/Analytics.h"
#include "services/Attribution.h"
#include "services/Mediation.h"
#include "services/Partner.h"

REGISTER_COMPONENT(Ads_Manager);

namespace {
constexpr int kAdsMemoryMb = 1024;  // partner ads only on devices with more than this
constexpr float kNoAdSeconds = 1;
// The one place the game declares the user's consent to the mediation network.
constexpr bool kHasUserConsent = true;
}  // namespace

void PartnerId::Describe(Schema<PartnerId>& s) {
    s.Field("PARTNER_APP_ID", &PartnerId::PARTNER_APP_ID)
        .Field("PARTNER_AppOpen_AD_ID", &PartnerId::PARTNER_AppOpen_AD_ID)
        .Field("PARTNER_INTERTITIAL_AD_ID", &PartnerId::PARTNER_INTERTITIAL_AD_ID);
}

void Ads_Manager::Describe(Schema<Ads_Manager>& s) {
    s.Field("remoteSetting", &Ads_Manager::remoteSetting)
        .Field("isShowBanner", &Ads_Manager::isShowBanner)
        .Field("isDoubleBannerBanner", &Ads_Manager::isDoubleBannerBanner)
        .Field("MediationSdkKey", &Ads_Manager::MediationSdkKey)
        .Field("MedBanner", &Ads_Manager::MedBanner)
        .Field("MedBanner2", &Ads_Manager::MedBanner2)
        .Field("MedMRec", &Ads_Manager::MedMRec)
        .Field("MedInterstitial", &Ads_Manager::MedInterstitial)
        .Field("MedRewarded", &Ads_Manager::MedRewarded)
        .Field("MedAppOpen", &Ads_Manager::MedAppOpen)
        .Field("_BannerPosition", &Ads_Manager::_BannerPosition)
        .Field("_BannerPosition2", &Ads_Manager::_BannerPosition2)
        .Field("_MRecPosition", &Ads_Manager::_MRecPosition)
        .Field("NoAdLoaded", &Ads_Manager::NoAdLoaded)
        .Field("isPartnerAppOpen", &Ads_Manager::isPartnerAppOpen)
        .Field("PARTNER_ID", &Ads_Manager::PARTNER_ID);
    // These names are also used as strings: Invoke and CancelInvoke below use DisanleNoAd, and the
    // retry back-off calls the two loads. Renaming one means changing both places.
    s.Method("DisanleNoAd", &Ads_Manager::DisanleNoAd)
        .Method("LoadInterstitial", &Ads_Manager::LoadInterstitial)
        .Method("LoadRewardedVideo", &Ads_Manager::LoadRewardedVideo);
}

// A duplicate still keeps the screen awake and runs the memory rule before it goes.
void Ads_Manager::Awake() {
    Screen::sleepTimeout = Screen::kNeverSleep;
    if (instance) {
        Destroy(gameObject());
    } else {
        instance = this;
        DontDestroyOnLoad(gameObject());
    }
    // The comparison is strict: a device reporting 1024 gets NoAds, one reporting 1025 gets Ads.
    if (SystemInfo::systemMemorySize > kAdsMemoryMb) {
        Debug::Log("QZ >> System Memory is greater than 1024, Showing Ads");
        adsStatus = AdType::Ads;
    } else {
        Debug::Log("QZ >> System Memory is less than or equal to 1024, Not Showing Ads");
        adsStatus = AdType::NoAds;
    }
}

void Ads_Manager::Start() {
    // Both flags are static and outlive any one manager object, so a reward or a skipped return
    // still pending from earlier is dropped here.
    interReward = false;
    OppenApp_Not_Shown = false;
}

// Every call starts both networks again and adds another started handler.
void Ads_Manager::InitializeMediation() {
    Mediation::SetHasUserConsent(kHasUserConsent);
    Debug::Log("Initial Mediation");
    // The handler is added before InitializeSdk so that the start report finds it in place;
    // consent and key are likewise set before the SDK starts.
    Mediation::OnSdkInitializedEvent.Add(*this, [this](const MediationSdkConfiguration&) { OnMediationInitialized(); });
    Mediation::SetSdkKey(MediationSdkKey);
    Mediation::InitializeSdk();
    // The partner network starts at once, online or not, without waiting for the mediation SDK.
    InitializePartner();
}

// Offline at this moment, nothing is set up; once set up, a later start sets up nothing
// again, so no handler is ever added twice.
void Ads_Manager::OnMediationInitialized() {
    Debug::Log("InitSuccess");
    // Tested before the flag is set, so an offline report leaves mediationFormatsSetUp false and a
    // later online report can still do the setup.
    if (Application::internetReachability == NetworkReachability::NotReachable) return;
    if (mediationFormatsSetUp) return;
    mediationFormatsSetUp = true;
    InitializeSmallBanner();
    if (isDoubleBannerBanner) InitializeSmallBanner2();
    // The switch is read on the one full pass; if it turns on afterwards, the flag above keeps a
    // repeated start report from adding these handlers.
    if (remoteSetting->showMedAppOpenOnPartnerClose) InitializeAppOppen();
    InitializeMediumBanner();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

void Ads_Manager::InitializePartner() {
    Partner::Initialize(*this, [this](const PartnerInitializationStatus& status) { OnPartnerInitialized(status); });
}

void Ads_Manager::OnPartnerInitialized(const PartnerInitializationStatus& status) {
    Debug::Log("QZ >> Partner:Initialized");
    for (const auto& [className, adapter] : status.adapterStatusMap) {
        switch (adapter.initializationState) {
            case AdapterState::NotReady:
                Debug::Log("QZ >> Adapter: " + adapter.description + " not ready.Name=" + className);
                break;
            case AdapterState::Ready:
                Debug::Log("QZ >> Adapter: " + className + " is initialized.");
                // Runs for each ready adapter; the callee picks out the partner's own by its class
                // name.
                MediationAdapterConsent(className);
                break;
            default:
                break;
        }
    }
}

// The memory rule is not tested here: the loads refuse on devices without partner ads.
void Ads_Manager::MediationAdapterConsent(const std::string& AdapterClassname) {
    // A substring match, so a class name with a prefix before MobileAds passes as well.
    if (AdapterClassname.find("MobileAds") == std::string::npos) return;
    Debug::Log("QZ >> Partner consent is send");
    // Must come before the loads: PartnerReadyToServe tests this flag, and the app-open loads
    // would return without sending a request.
    isPartnerInitialized = true;
    if (isPartnerAppOpen) {
        LoadPartnerAppOpenAd();
        LoadPartnerAppOpenAd2();
    }
    LoadPartnerInterstitial();
}

void Ads_Manager::EnableNoAdLoaded() {
    if (NoAdLoaded->activeInHierarchy()) {
        // Without this, a notice shown at 0 s and asked for again at 0.6 s would be hidden by the
        // first call at 1.0 s instead of staying until 1.6 s.
        CancelInvoke("DisanleNoAd");
        NoAdLoaded->SetActive(false);
    }
    NoAdLoaded->SetActive(true);
    Invoke("DisanleNoAd", kNoAdSeconds);
}

void Ads_Manager::DisanleNoAd() {
    NoAdLoaded->SetActive(false);
    // Matters when the notice is closed before its second is up: closed at 0.3 s and shown again
    // at 0.5 s, it would otherwise vanish at 1.0 s through the old call.
    CancelInvoke("DisanleNoAd");
}

// One paid impression produces two records, one for analytics and one for attribution. Both carry
// the same revenue and a fixed USD currency, so a change to either value belongs in both calls.
void Ads_Manager::OnAdRevenuePaidEvent(const std::string&, const MediationAdInfo& impressionData) {
    Analytics::LogEvent("ad_impression", {{"ad_platform", "Mediation"},
                                          {"ad_source", impressionData.networkName},
                                          {"ad_unit_name", impressionData.adUnitIdentifier},
                                          {"ad_format", impressionData.adFormat},
                                          {"value", impressionData.revenue},
                                          {"currency", "USD"}});
    Attribution::TrackAdRevenue({impressionData.networkName,
                                 AdRevenueSource::Mediation,
                                 impressionData.revenue,
                                 "USD",
                                 {{"ad_unit", impressionData.adUnitIdentifier}, {"ad_type", impressionData.adFormat}}});
}

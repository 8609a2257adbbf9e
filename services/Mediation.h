#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "services/MediationFormatEvents.h"
#include "services/MediationTypes.h"
#include "services/Notification.h"

// Our stand-in for the ad mediation SDK. Tests answer its requests through
// MediationScript; the game runs it on the simulated network (Services::Simulate).
// Operations on a unit that was never created or loaded do nothing.
class Mediation {
public:
    Mediation() = delete;

    // ---- start-up ----
    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();
    static void SetSdkKey(const std::string& key);  // never logged
    static bool HasSdkKey();
    static void InitializeSdk();
    static bool IsInitialized();
    static inline Notification<MediationSdkConfiguration> OnSdkInitializedEvent{"Mediation", "OnSdkInitializedEvent"};

    // ---- per-format notifications ----
    static inline MediationFormatEvents Banner{"Banner"};
    static inline MediationFormatEvents MRec{"MRec"};
    static inline MediationFormatEvents Interstitial{"Interstitial"};
    static inline MediationFormatEvents Rewarded{"Rewarded"};
    static inline MediationFormatEvents AppOpen{"AppOpen"};

    // ---- banners: a created banner loads by itself and stays hidden until shown ----
    static void CreateBanner(const std::string& adUnitId, BannerPosition position);
    static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    static void SetBannerWidth(const std::string& adUnitId, float width);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void UpdateBannerPosition(const std::string& adUnitId, BannerPosition position);

    // ---- medium rectangle ----
    static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position);

    // ---- full-screen formats: load, ready, show ----
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                 const std::string& customData = {});
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                               const std::string& customData = {});
    static void LoadAppOpenAd(const std::string& adUnitId);
    static bool IsAppOpenAdReady(const std::string& adUnitId);
    static void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {},
                              const std::string& customData = {});

    // ---- what a test or the summary can read ----
    struct AdView {
        AdViewPosition position = AdViewPosition::TopCenter;
        std::vector<std::pair<std::string, std::string>> extraParameters;
        std::optional<float> width;
        std::optional<Color> backgroundColor;
        bool visible = false;
        bool loaded = false;
    };
    static const AdView* FindBanner(const std::string& adUnitId);  // nullptr: never created
    static const AdView* FindMRec(const std::string& adUnitId);
    // Every call the game made, in order ("LoadInterstitial unit-1"); the SDK key shows as "SetSdkKey".
    static const std::vector<std::string>& Calls();
    static int RequestCount();  // loads sent and ad views created
    static int ShowCount();     // full-screen ads shown and ad views made visible after a load
};

#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsScripts/AdsTypes.h"
#include "ads/AdsScripts/RewardUserDelegate.h"
#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/device/DateTime.h"
#include "services/MediationTypes.h"
#include "services/PartnerTypes.h"

class GameObject;
class PartnerAd;
class RemoteConfigurationSetting;
struct PartnerInitializationStatus;

// The one ad manager of the run: the first one created survives every scene load and a later
// one removes its own object. It keeps the screen awake, lets the partner network show ads
// only on devices with more than 1024 MB, starts both ad networks once the remote values are
// stored, shows the one-second no-ad notice and logs the revenue of every mediation ad.
class Ads_Manager : public Behaviour {
public:
    Ref<RemoteConfigurationSetting> remoteSetting;  // scene data: the nine ad-format switches
    bool isShowBanner = false;                      // scene data: show a banner once it has loaded
    bool isDoubleBannerBanner = false;              // scene data: set up the second banner too
    // Configuration: scene data over these defaults. The key goes to the SDK and is never logged.
    std::string MediationSdkKey;
    std::string MedBanner = "a3f1c2d4e5b60701";
    std::string MedBanner2 = "a3f1c2d4e5b60702";
    std::string MedMRec = "a3f1c2d4e5b60703";
    std::string MedInterstitial = "a3f1c2d4e5b60704";
    std::string MedRewarded = "a3f1c2d4e5b60705";
    std::string MedAppOpen = "a3f1c2d4e5b60706";
    BannerPosition _BannerPosition = BannerPosition::TopCenter;
    BannerPosition _BannerPosition2 = BannerPosition::TopCenter;
    AdViewPosition _MRecPosition = AdViewPosition::BottomLeft;
    Ref<GameObject> NoAdLoaded;     // scene data: the no-ad notice, hidden at start
    bool isPartnerAppOpen = false;  // scene data: the partner network serves the app-open ads
    PartnerId PARTNER_ID;           // scene data

    // The partner network's app-open slots and interstitial.
    std::shared_ptr<PartnerAd> appOpenAd;
    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
    DateTime appOpenExpireTime;
    std::shared_ptr<PartnerAd> appOpenAd2;
    static constexpr std::chrono::hours APPOPEN_TIMEOUT2{4};
    DateTime appOpenExpireTime2;
    std::shared_ptr<PartnerAd> interstitialAd;

    static inline Ref<Ads_Manager> instance;        // the first ad manager created
    static inline bool OppenApp_Not_Shown = false;  // skip the next return-to-app ad
    static inline DateTime TimeForAppOpenAds;       // never, until the return-to-app rule passes
    static inline DateTime TimeForInterAds;         // never, until the interstitial spacing passes
    static inline bool firstOpen = true;
    static inline bool firstOpen2 = true;
    static inline bool interReward = false;          // the next interstitial dismissal pays a reward
    static inline AdType adsStatus = AdType::NoAds;  // the memory rule's result
    static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
    static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;

    static void Describe(Schema<Ads_Manager>& s);

    // Starts the mediation SDK, then the partner network; each fetch completion calls it.
    void InitializeMediation();
    // The mediation formats were set up this run: online when the SDK reported its start.
    bool MediationFormatsSetUp() const { return mediationFormatsSetUp; }

    // The no-ad notice for one second of scaled time; a second request restarts the second.
    void EnableNoAdLoaded();
    void DisanleNoAd();  // called by name through a delayed call
    // Every mediation format's revenue-paid handler; both identifiers come from the impression.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const MediationAdInfo& impressionData);

    // Banners and the medium rectangle: set up when the mediation SDK has started.
    void InitializeSmallBanner();
    void InitializeSmallBanner2();
    void InitializeMediumBanner();
    // The partner network's gated loads, asked for once its adapter is ready.
    void LoadPartnerAppOpenAd();
    void LoadPartnerAppOpenAd2();
    void LoadPartnerInterstitial();
    // The app-open ads that follow a full-screen ad's close.
    void ShowAppOpen();
    void ShowPartnerAppOpenAd();
    void ShowPartnerAppOpenAd2();

    // ---- Mediation interstitial, rewarded ads, the reward contract, partner interstitial ----
    using RewardUserDelegate = ::RewardUserDelegate;
    // The show calls (ads/README.md has their table). None tells its caller what happened.
    void ShowInterstitial();
    // An interstitial shown as a reward: `_delegate` runs when that ad is dismissed.
    void ShowInterstitialVideo(RewardUserDelegate _delegate);
    // A rewarded ad: `_delegate` runs each time the network reports the reward earned.
    void ShowRewardedVideo(RewardUserDelegate _delegate);
    void LoadInterstitial();   // also called by name by the retry back-off
    void LoadRewardedVideo();  // likewise
    // The partner interstitial, falling back to the mediation one when none is showable.
    void ShowPartnerInterstitial();
    void LoadInterAd(const std::string& ID);
    void DestroyInterstitialAd();
    bool IsInterstitialAdAvailable() const { return IsInterstitialAdReady(); }
    bool IsInterstitialAdReady() const;
    // What these formats asked of both networks, for the run's summary.
    AdCounts FullScreenCounts() const;
    // Every format's counts, named as the summary names them.
    std::vector<std::pair<const char*, AdCounts>> CountsByFormat() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void OnMediationInitialized();
    void InitializePartner();
    void OnPartnerInitialized(const PartnerInitializationStatus& status);
    void MediationAdapterConsent(const std::string& AdapterClassname);
    void InitializeAppOppen();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();

    // ---- Mediation interstitial, rewarded ads, the reward contract, partner interstitial ----
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const MediationErrorInfo& errorInfo);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const MediationErrorInfo& errorInfo,
                                          const MediationAdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnInterstitialAdClickedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const MediationErrorInfo& errorInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const MediationErrorInfo& errorInfo,
                                          const MediationAdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const MediationReward& reward,
                                         const MediationAdInfo& adInfo);
    // A failed load: one more attempt, then `method` by name after 2^min(6, attempts) s.
    void ScheduleRetry(int& attempts, const char* text, const char* method, const MediationErrorInfo& errorInfo);
    // The partner app-open ads after a mediation full-screen ad closes, by the remote switches.
    void ShowPartnerAppOpenAfterClose();
    void OnPartnerInterstitialLoaded(std::shared_ptr<PartnerAd> ad, std::optional<PartnerAdError> error);
    void HookPartnerInterstitial(PartnerAd& ad);

    static inline RewardUserDelegate NotifyReward;  // the reward slot: never cleared
    AdCounts interstitialCounts;
    AdCounts rewardedCounts;
    AdCounts partnerInterstitialCounts;

    bool isBannerShowing = false;
    bool isBanner2Showing = false;
    bool isMRecShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    bool isPartnerInitialized = false;
    bool mediationFormatsSetUp = false;

    // ---- app-open ads (mediation and both partner slots), the return-to-app rule, banners
    // and the medium rectangle ----
public:
    // What these formats asked of both networks, for the run's summary.
    AdCounts AppOpenAndBannerCounts() const;

    void LoadAppOpen();
    void LoadPartnerOpenAd(const std::string& ID);
    void LoadPartnerOpenAd2(const std::string& ID);
    void DestroyAppOpenAd();
    void DestroyAppOpenAd2();
    bool IsAppOpenAdAvailable() const;
    bool IsAppOpenAdAvailable2() const;
    bool isDealayCompleteForAppOpenAds();
    void setTime1ForAds();

    void LoadSmallBanner();
    void ShowSmallBanner();
    void HideBannerMed();
    void ResetBannerPos(BannerPosition pos);
    void LoadSmallBanner2();
    void ShowSmallBanner2();
    void HideBanner2Med();
    void ResetBanner2Pos(BannerPosition pos);
    void LoadMediumBanner();
    void ShowMRecAdsMed();
    void HideMRecAdsMed();
    void ResetMediumBannerPos(AdViewPosition pos);

protected:
    void OnApplicationFocus(bool focus) override;

private:
    // Carrier data or local network.
    static bool Online() { return Application::internetReachability != NetworkReachability::NotReachable; }
    struct AppOpenSlot;  // the names one partner app-open slot goes by
    AppOpenSlot Slot(int number);  // 1 or 2
    void LoadPartnerSlot(const AppOpenSlot& slot);
    void LoadPartnerSlotAd(const AppOpenSlot& slot, const std::string& ID);
    void OnPartnerSlotLoaded(const AppOpenSlot& slot, std::shared_ptr<PartnerAd> ad,
                             const std::optional<PartnerAdError>& error);
    void ShowPartnerSlot(const AppOpenSlot& slot);
    static void DestroySlotAd(std::shared_ptr<PartnerAd>& ad);
    static bool SlotAdAvailable(const std::shared_ptr<PartnerAd>& ad, const DateTime& expireTime);
    bool PartnerReadyToServe(bool slotSwitch) const;
    PartnerAdRequest CreateAdRequest() const;

    void OnAppOpenLoadedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnAppOpenDismissedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnAppOpenClickedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);

    void OnBannerAdLoadedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnBannerAdFailedEvent(const std::string& adUnitId, const MediationErrorInfo& errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnBannerAdLoadedEvent2(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnBannerAdFailedEvent2(const std::string& adUnitId, const MediationErrorInfo& errorInfo);
    void OnBannerAdClickedEvent2(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    void OnMRecAdFailedEvent(const std::string& adUnitId, const MediationErrorInfo& errorInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);

    AdCounts appOpenCounts;  // app-open loads sent; app-open ads handed to a network to show
    AdCounts bannerCounts;   // banners and medium rectangle created; shown
};

// The mediation interstitial: plain, and shown as a reward.
#include <cmath>

#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "ads/AdsScripts/RemoteConfigurationSetting.h"
#include "core/EventManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "services/Mediation.h"

namespace {
constexpr int kMaxRetryExponent = 6;  // the back-off stops growing at 64 s
}  // namespace

void Ads_Manager::InitializeInterstitialAds() {
    Debug::Log("Initial Inters Mediation");
    MediationFormatEvents& e = Mediation::Interstitial;
    e.OnAdLoadedEvent.Add(*this, [this](const std::string& id, const MediationAdInfo& info) {
        OnInterstitialLoadedEvent(id, info);
    });
    e.OnAdLoadFailedEvent.Add(*this, [this](const std::string& id, const MediationErrorInfo& error) {
        OnInterstitialFailedEvent(id, error);
    });
    e.OnAdDisplayFailedEvent.Add(
        *this, [this](const std::string& id, const MediationErrorInfo& error, const MediationAdInfo& info) {
            InterstitialFailedToDisplayEvent(id, error, info);
        });
    e.OnAdHiddenEvent.Add(*this, [this](const std::string& id, const MediationAdInfo& info) {
        OnInterstitialDismissedEvent(id, info);
    });
    e.OnAdRevenuePaidEvent.Add(*this, [this](const std::string& id, const MediationAdInfo& info) {
        OnAdRevenuePaidEvent(id, info);
    });
    e.OnAdClickedEvent.Add(*this, [this](const std::string& id, const MediationAdInfo& info) {
        OnInterstitialAdClickedEvent(id, info);
    });
    LoadInterstitial();
}

// Offline nothing is asked and nothing retried: the chain waits for the next request.
void Ads_Manager::LoadInterstitial() {
    if (!Online()) return;
    Debug::Log("Load Inters Mediation");
    Mediation::LoadInterstitial(MedInterstitial);
    ++interstitialCounts.requested;
}

void Ads_Manager::ShowInterstitial() {
    if (!RemoteConfig::IsAddEnable() || !Online()) return;
    Debug::Log("Inters Mediation Show Call");
    if (Mediation::IsInterstitialReady(MedInterstitial)) {
        OppenApp_Not_Shown = true;
        Debug::Log("Inters Mediation Will Display");
        Mediation::ShowInterstitial(MedInterstitial);
        ++interstitialCounts.shown;
    } else {
        Debug::Log("Inters Mediation Not Loaded");
        LoadInterstitial();
    }
}

// The ads flag is not asked: a reward the player chose is always offered. Without the
// format's handlers nothing could pay, so that counts as no ad ready.
void Ads_Manager::ShowInterstitialVideo(RewardUserDelegate _delegate) {
    if (!Online()) return;
    Debug::Log("Rewarded Inters Mediation Show Call");
    if (MediationFormatsSetUp() && Mediation::IsInterstitialReady(MedInterstitial)) {
        Debug::Log("Rewarded Inters Mediation Will Display");
        NotifyReward = std::move(_delegate);
        interReward = true;
        Mediation::ShowInterstitial(MedInterstitial);
        ++interstitialCounts.shown;
    } else {
        Debug::Log("Rewarded Inters Mediation Not Loaded");
        LoadInterstitial();
    }
}

void Ads_Manager::OnInterstitialLoadedEvent(const std::string&, const MediationAdInfo&) {
    Debug::Log("Interstitial loaded");
    interstitialRetryAttempt = 0;
}

void Ads_Manager::OnInterstitialFailedEvent(const std::string&, const MediationErrorInfo& errorInfo) {
    ScheduleRetry(interstitialRetryAttempt, "Interstitial failed to load with error code: ", "LoadInterstitial",
                  errorInfo);
}

// A reward shown on a failed interstitial is dropped here, so a later plain one pays nothing.
void Ads_Manager::InterstitialFailedToDisplayEvent(const std::string&, const MediationErrorInfo& errorInfo,
                                                   const MediationAdInfo&) {
    Debug::Log(std::string("Interstitial failed to display with error code: ") +
               std::string(ErrorCodeName(errorInfo.code)));
    interReward = false;
    LoadInterstitial();
}

// The reward first, while the game may still be paused; then play resumes and the ad
// break starts over.
void Ads_Manager::OnInterstitialDismissedEvent(const std::string&, const MediationAdInfo&) {
    if (interReward) {
        Debug::Log("Give Reward On Inter Dismissed");
        interReward = false;
        NotifyReward.Run();
    }
    Debug::Log("Interstitial dismissed");
    Time::timeScale = 1;
    EventManager::DoFireResetAdsCounter(RemoteConfig::AdsBrakeTime());
    LoadInterstitial();
    OppenApp_Not_Shown = true;
    ShowPartnerAppOpenAfterClose();
}

void Ads_Manager::OnInterstitialAdClickedEvent(const std::string&, const MediationAdInfo&) {
    Debug::Log("Interstitial Ad is Clicked");
    OppenApp_Not_Shown = true;
}

// Each failure schedules its own call; earlier ones still pending are left to run.
void Ads_Manager::ScheduleRetry(int& attempts, const char* text, const char* method,
                                const MediationErrorInfo& errorInfo) {
    ++attempts;
    const float delay = std::exp2(static_cast<float>(std::min(kMaxRetryExponent, attempts)));
    Debug::Log(std::string(text) + std::string(ErrorCodeName(errorInfo.code)));
    Invoke(method, delay);
}

void Ads_Manager::ShowPartnerAppOpenAfterClose() {
    if (!remoteSetting->CloseAppOpen) return;
    ShowPartnerAppOpenAd();
    if (remoteSetting->SecondPartnerAppOpen) ShowPartnerAppOpenAd2();
}

AdCounts Ads_Manager::FullScreenCounts() const {
    AdCounts all = interstitialCounts;
    all += rewardedCounts;
    all += partnerInterstitialCounts;
    return all;
}

std::vector<std::pair<const char*, AdCounts>> Ads_Manager::CountsByFormat() const {
    return {{"interstitial", interstitialCounts},
            {"rewarded", rewardedCounts},
            {"partner interstitial", partnerInterstitialCounts},
            {"app-open", appOpenCounts},
            {"banners", bannerCounts}};
}

// The mediation rewarded ad and its payment through the reward slot.
#include "ads/AdsScripts/Ads_Manager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "services/Mediation.h"

// Subscribes every handler first and loads last, so the first load's result cannot arrive unheard.
void Ads_Manager::InitializeRewardedAds() {
    Debug::Log("Initial Reward Mediation");
    MediationFormatEvents& e = Mediation::Rewarded;
    e.OnAdLoadedEvent.Add(*this, [this](const std::string& id, const MediationAdInfo& info) {
        OnRewardedAdLoadedEvent(id, info);
    });
    e.OnAdLoadFailedEvent.Add(*this, [this](const std::string& id, const MediationErrorInfo& error) {
        OnRewardedAdFailedEvent(id, error);
    });
    e.OnAdDisplayFailedEvent.Add(
        *this, [this](const std::string& id, const MediationErrorInfo& error, const MediationAdInfo& info) {
            OnRewardedAdFailedToDisplayEvent(id, error, info);
        });
    e.OnAdClickedEvent.Add(*this, [this](const std::string& id, const MediationAdInfo& info) {
        OnRewardedAdClickedEvent(id, info);
    });
    e.OnAdHiddenEvent.Add(*this, [this](const std::string& id, const MediationAdInfo& info) {
        OnRewardedAdDismissedEvent(id, info);
    });
    e.OnAdReceivedRewardEvent.Add(
        *this, [this](const std::string& id, const MediationReward& reward, const MediationAdInfo& info) {
            OnRewardedAdReceivedRewardEvent(id, reward, info);
        });
    e.OnAdRevenuePaidEvent.Add(*this, [this](const std::string& id, const MediationAdInfo& info) {
        OnAdRevenuePaidEvent(id, info);
    });
    LoadRewardedVideo();
}

// Offline it returns without a request, a count or a retry. The next attempt then comes from a
// pending retry, a closed or failed ad, or a ShowRewardedVideo call that finds no ad ready.
void Ads_Manager::LoadRewardedVideo() {
    if (Application::internetReachability == NetworkReachability::NotReachable) return;
    Debug::Log("Load Reward Mediation");
    Mediation::LoadRewardedAd(MedRewarded);
    ++rewardedCounts.requested;
}

// The ads flag is not asked. Without the format's handlers nothing could pay, so that
// counts as no ad ready.
void Ads_Manager::ShowRewardedVideo(RewardUserDelegate _delegate) {
    // Offline the player gets the no-ad notice, where ShowInterstitialVideo just returns. The
    // delegate is dropped and NotifyReward keeps what it held.
    if (Application::internetReachability == NetworkReachability::NotReachable) {
        EnableNoAdLoaded();
        return;
    }
    Debug::Log("Reward Mediation Show Call");
    if (MediationFormatsSetUp() && Mediation::IsRewardedAdReady(MedRewarded)) {
        OppenApp_Not_Shown = true;
        Debug::Log("Reward Mediation Will Display");
        // Stored before the ad is shown, so the reward event finds it, and only when an ad is
        // ready. ShowInterstitialVideo uses the same slot, so the latest showing decides what gets
        // paid.
        NotifyReward = std::move(_delegate);
        Mediation::ShowRewardedAd(MedRewarded);
        ++rewardedCounts.shown;
    } else {
        Debug::Log("Reward Mediation Not Loaded");
        EnableNoAdLoaded();
        // Asks for a new ad at once, so that a later tap may find one ready.
        LoadRewardedVideo();
    }
}

void Ads_Manager::OnRewardedAdLoadedEvent(const std::string&, const MediationAdInfo&) {
    Debug::Log("Rewarded ad loaded");
    // A success restarts the back-off, so the next failure waits 2 s again.
    rewardedRetryAttempt = 0;
}

void Ads_Manager::OnRewardedAdFailedEvent(const std::string&, const MediationErrorInfo& errorInfo) {
    // ScheduleRetry raises the counter before computing the delay: failures in a row wait 2, 4, 8,
    // 16, 32 and then 64 s, where it stays. The method text is what Invoke is given to call, so it
    // has to match the name of LoadRewardedVideo.
    ScheduleRetry(rewardedRetryAttempt, "Rewarded ad failed to load with error code: ", "LoadRewardedVideo",
                  errorInfo);
}

void Ads_Manager::OnRewardedAdFailedToDisplayEvent(const std::string&, const MediationErrorInfo& errorInfo,
                                                   const MediationAdInfo&) {
    Debug::Log(std::string("Rewarded ad failed to display with error code: ") +
               std::string(ErrorCodeName(errorInfo.code)));
    // Reloads at once, without the back-off that load failures get.
    LoadRewardedVideo();
}

void Ads_Manager::OnRewardedAdClickedEvent(const std::string&, const MediationAdInfo&) {
    Debug::Log("Rewarded ad clicked");
    OppenApp_Not_Shown = true;
}

// Neither the time scale nor the ad break: only the reward resumes play.
void Ads_Manager::OnRewardedAdDismissedEvent(const std::string&, const MediationAdInfo&) {
    Debug::Log("Rewarded ad dismissed");
    OppenApp_Not_Shown = true;
    // Closing pays nothing: payment belongs to OnRewardedAdReceivedRewardEvent alone. The
    // replacement ad is requested before any partner app-open ad, which follows only if
    // CloseAppOpen is set.
    LoadRewardedVideo();
    ShowPartnerAppOpenAfterClose();
}

// Paid whenever the network says so, before or after the ad closes.
void Ads_Manager::OnRewardedAdReceivedRewardEvent(const std::string&, const MediationReward&,
                                                  const MediationAdInfo&) {
    Debug::Log("Rewarded ad received reward");
    // Time resumes before the delegate runs, so a time scale the delegate sets itself stands. The
    // interstitial's dismissal does it the other way round. The network's reward details are
    // ignored; the delegate alone decides what is given.
    Time::timeScale = 1;
    NotifyReward.Run();
}

/*
 * Acts as a scene component that asks the ad manager for ads, and records payments and ad-break
 * resets so that tests can check their order.
 */
#include "tests/ads/RewardCaller.h"

#include "ads/AdsScripts/Ads_Manager.h"
#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/Schema.h"
#include "engine/Time.h"

REGISTER_COMPONENT(RewardCaller);

void RewardCaller::Describe(Schema<RewardCaller>& s) {
    s.Method("AskRewarded", &RewardCaller::AskRewarded)
        .Method("AskInterstitialReward", &RewardCaller::AskInterstitialReward)
        .Method("AskInterstitial", &RewardCaller::AskInterstitial);
}

// Add and Remove must be given the same object and method, so that disabling ends what enabling
// began.
void RewardCaller::OnEnable() { EventManager::OnResetAdsCounter.Add({this, &RewardCaller::OnResetAdsCounter}); }
void RewardCaller::OnDisable() { EventManager::OnResetAdsCounter.Remove({this, &RewardCaller::OnResetAdsCounter}); }

void RewardCaller::AskRewarded() { Ads_Manager::instance->ShowRewardedVideo({this, &RewardCaller::GiveReward}); }
void RewardCaller::AskInterstitialReward() {
    Ads_Manager::instance->ShowInterstitialVideo({this, &RewardCaller::GiveReward});
}
void RewardCaller::AskInterstitial() { Ads_Manager::instance->ShowInterstitial(); }

// Copies the time scale and the reset count at the moment of payment, since both may change right
// afterwards and the final values would hide the order.
void RewardCaller::GiveReward() {
    ++rewards;
    timeScaleAtReward = Time::timeScale;
    resetsAtReward = resets;
    Debug::Log("station: paid");
}

void RewardCaller::OnResetAdsCounter(int counter) {
    ++resets;
    lastReset = counter;
}

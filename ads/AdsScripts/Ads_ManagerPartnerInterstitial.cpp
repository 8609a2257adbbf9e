// The partner network's interstitial: one held ad, reloaded when a shown one closes, with
// the mediation interstitial as the fallback.
#include <fmt/format.h>

#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "ads/AdsScripts/RemoteConfigurationSetting.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "services/Partner.h"
#include "services/PartnerAd.h"

bool Ads_Manager::IsInterstitialAdReady() const { return interstitialAd && interstitialAd->CanShowAd(); }

// Refused before the partner is ready, while a showable ad is held, while a load is out, on
// devices without partner ads and offline.
void Ads_Manager::LoadPartnerInterstitial() {
    if (!isPartnerInitialized || IsInterstitialAdReady() || iAdStatus == AdLoadingStatus::Loading ||
        adsStatus == AdType::NoAds || !Online())
        return;
    Debug::Log("QZ >> Partner: inter ad :LoadRequest");
    iAdStatus = AdLoadingStatus::Loading;
    LoadInterAd(PARTNER_ID.PARTNER_INTERTITIAL_AD_ID);
}

void Ads_Manager::LoadInterAd(const std::string& ID) {
    if (interstitialAd) DestroyInterstitialAd();
    // The default request, as the app-open loads send it: no keywords, no extras.
    Partner::LoadInterstitial(*this, ID, CreateAdRequest(),
                              [this](std::shared_ptr<PartnerAd> ad, std::optional<PartnerAdError> error) {
                                  OnPartnerInterstitialLoaded(std::move(ad), std::move(error));
                              });
    ++partnerInterstitialCounts.requested;
}

// Discarding a used ad is where the app-open ad after a partner interstitial comes from.
// The network keeps a destroyed ad alive until its own event returns.
void Ads_Manager::DestroyInterstitialAd() {
    if (!interstitialAd) return;
    Debug::Log("QZ >> Partner:Interstitial Ad Destroyed.");
    interstitialAd->Destroy();
    if (remoteSetting->showMedAppOpenOnPartnerClose) {
        ShowAppOpen();
    } else if (remoteSetting->showappOpenOnPartnerClose) {
        ShowPartnerAppOpenAd();
        if (remoteSetting->SecondPartnerAppOpen) ShowPartnerAppOpenAd2();
    }
    interstitialAd.reset();
}

void Ads_Manager::OnPartnerInterstitialLoaded(std::shared_ptr<PartnerAd> ad, std::optional<PartnerAdError> error) {
    if (error) {
        iAdStatus = AdLoadingStatus::NoInventory;
        Debug::Log("QZ >> Partner:Interstitial Ad failed to load with error: " + error->message);
        return;
    }
    if (!ad) {
        iAdStatus = AdLoadingStatus::NoInventory;
        Debug::Log("QZ >> Partner:Interstitial Ad failed to load.");
        return;
    }
    iAdStatus = AdLoadingStatus::Loaded;
    Debug::Log("QZ >> Partner:Interstitial Ad loaded.");
    interstitialAd = std::move(ad);
    HookPartnerInterstitial(*interstitialAd);
}

void Ads_Manager::HookPartnerInterstitial(PartnerAd& ad) {
    ad.OnAdFullScreenContentOpened.Add(*this, [] {
        iAdStatus = AdLoadingStatus::NotLoaded;
        Debug::Log("QZ >> Partner:Interstitial Ad open.");
    });
    ad.OnAdFullScreenContentClosed.Add(*this, [this] {
        iAdStatus = AdLoadingStatus::NotLoaded;
        LoadPartnerInterstitial();
        Debug::Log("QZ >> Partner: Interstitial Ad closed.");
        OppenApp_Not_Shown = true;
    });
    ad.OnAdImpressionRecorded.Add(*this, [] { Debug::Log("QZ >> Partner:Interstitial Ad recorded an impression."); });
    ad.OnAdClicked.Add(*this, [] {
        Debug::Log("QZ >> Partner:Interstitial Ad recorded a click.");
        OppenApp_Not_Shown = true;
    });
    ad.OnAdFullScreenContentFailed.Add(*this, [](const PartnerAdError& error) {
        Debug::Log("QZ >> Partner:Interstitial Ad failed to show with error: " + error.message);
    });
    ad.OnAdPaid.Add(*this, [](const PartnerAdValue& value) {
        Debug::Log(fmt::format("{0} (currency: {1}, value: {2}", "Interstitial ad received a paid event.",
                               value.currencyCode, value.value));
    });
}

// Without the ads flag, a ready partner or enough memory nothing happens, not even the
// fallback; offline goes on, and the fallback then stays silent.
void Ads_Manager::ShowPartnerInterstitial() {
    if (!RemoteConfig::IsAddEnable() || !isPartnerInitialized || adsStatus != AdType::Ads) return;
    Debug::Log(Online() ? "QZ >> Partner:iad:ShowCall" : "QZ >> Partner:iad:ShowCall:Offline");
    if (IsInterstitialAdReady()) {
        Debug::Log("QZ >> Partner:iad:WillDisplay");
        interstitialAd->Show();
        ++partnerInterstitialCounts.shown;
    } else {
        ShowInterstitial();
        Debug::Log("QZ >> Partner:Interstitial Ad No Inventory.");
    }
}

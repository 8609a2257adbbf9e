// App-open ads: the mediation network's unit and the partner network's two slots, their
// first-open shows, the partner ads' four-hour lifetime and the return-to-app rule.
#include <fmt/format.h>

#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "ads/AdsScripts/RemoteConfigurationSetting.h"
#include "engine/Debug.h"
#include "engine/audio/AudioListener.h"
#include "engine/device/DeviceClock.h"
#include "services/Mediation.h"
#include "services/Partner.h"
#include "services/PartnerAd.h"

namespace {
constexpr double kReturnWindowSeconds = 10;  // returns closer together than this ask for no ad
}  // namespace

// The two partner slots differ only in the names they use.
struct Ads_Manager::AppOpenSlot {
    int number;
    std::shared_ptr<PartnerAd>& ad;
    DateTime& expireTime;
    std::chrono::hours timeout;
    bool& firstOpenFlag;
    bool RemoteConfigurationSetting::*remoteSwitch;
    void (Ads_Manager::*gatedLoad)();
    void (Ads_Manager::*load)(const std::string&);
    void (Ads_Manager::*destroy)();
    bool (Ads_Manager::*isAvailable)() const;
    void (Ads_Manager::*show)();
    bool logsAvailability;  // only slot 1's show call says whether the partner is ready
};

Ads_Manager::AppOpenSlot Ads_Manager::Slot(int number) {
    if (number == 1)
        return {1, appOpenAd, appOpenExpireTime, APPOPEN_TIMEOUT, firstOpen,
                &RemoteConfigurationSetting::FirstPartnerAppOpen, &Ads_Manager::LoadPartnerAppOpenAd,
                &Ads_Manager::LoadPartnerOpenAd, &Ads_Manager::DestroyAppOpenAd, &Ads_Manager::IsAppOpenAdAvailable,
                &Ads_Manager::ShowPartnerAppOpenAd, true};
    return {2, appOpenAd2, appOpenExpireTime2, APPOPEN_TIMEOUT2, firstOpen2,
            &RemoteConfigurationSetting::SecondPartnerAppOpen, &Ads_Manager::LoadPartnerAppOpenAd2,
            &Ads_Manager::LoadPartnerOpenAd2, &Ads_Manager::DestroyAppOpenAd2, &Ads_Manager::IsAppOpenAdAvailable2,
            &Ads_Manager::ShowPartnerAppOpenAd2, false};
}

// ---- mediation app-open ad ----

void Ads_Manager::InitializeAppOppen() {
    Debug::Log("Initial AppOpen Mediation");
    // No failed-load or failed-show handler: the next show call or dismissal loads again.
    Mediation::AppOpen.OnAdHiddenEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnAppOpenDismissedEvent(id, info); });
    Mediation::AppOpen.OnAdClickedEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnAppOpenClickedEvent(id, info); });
    Mediation::AppOpen.OnAdRevenuePaidEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnAdRevenuePaidEvent(id, info); });
    Mediation::AppOpen.OnAdLoadedEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnAppOpenLoadedEvent(id, info); });
    LoadAppOpen();
}

void Ads_Manager::LoadAppOpen() {
    if (!Online()) return;
    Debug::Log("Load AppOpen Mediation");
    ++appOpenCounts.requested;
    Mediation::LoadAppOpenAd(MedAppOpen);
}

void Ads_Manager::ShowAppOpen() {
    if (!RemoteConfig::IsAddEnable() || !Online()) return;
    Debug::Log("AppOpen Mediation Show Call");
    if (Mediation::IsAppOpenAdReady(MedAppOpen)) {
        Debug::Log("Ready To Show AppOpen Mediation");
        ++appOpenCounts.shown;
        Mediation::ShowAppOpenAd(MedAppOpen);
    } else {
        LoadAppOpen();
    }
}

// The first mediation load clears the first-open state that slot 1 shares; with the partner
// serving app-open ads it shows nothing.
void Ads_Manager::OnAppOpenLoadedEvent(const std::string&, const MediationAdInfo&) {
    if (!firstOpen) return;
    firstOpen = false;
    if (isPartnerAppOpen)
        Debug::Log("FirstOpen AppOpen Ad");
    else
        ShowAppOpen();
}

void Ads_Manager::OnAppOpenDismissedEvent(const std::string&, const MediationAdInfo&) { LoadAppOpen(); }

void Ads_Manager::OnAppOpenClickedEvent(const std::string&, const MediationAdInfo&) {
    Debug::Log("AppOpen AD is Clicked");
}

// ---- partner app-open slots ----

void Ads_Manager::LoadPartnerAppOpenAd() { LoadPartnerSlot(Slot(1)); }
void Ads_Manager::LoadPartnerAppOpenAd2() { LoadPartnerSlot(Slot(2)); }
void Ads_Manager::LoadPartnerOpenAd(const std::string& ID) { LoadPartnerSlotAd(Slot(1), ID); }
void Ads_Manager::LoadPartnerOpenAd2(const std::string& ID) { LoadPartnerSlotAd(Slot(2), ID); }
void Ads_Manager::DestroyAppOpenAd() { DestroySlotAd(appOpenAd); }
void Ads_Manager::DestroyAppOpenAd2() { DestroySlotAd(appOpenAd2); }
bool Ads_Manager::IsAppOpenAdAvailable() const { return SlotAdAvailable(appOpenAd, appOpenExpireTime); }
bool Ads_Manager::IsAppOpenAdAvailable2() const { return SlotAdAvailable(appOpenAd2, appOpenExpireTime2); }
void Ads_Manager::ShowPartnerAppOpenAd() { ShowPartnerSlot(Slot(1)); }
void Ads_Manager::ShowPartnerAppOpenAd2() { ShowPartnerSlot(Slot(2)); }

bool Ads_Manager::PartnerReadyToServe(bool slotSwitch) const {
    return isPartnerInitialized && adsStatus == AdType::Ads && Online() && slotSwitch;
}

PartnerAdRequest Ads_Manager::CreateAdRequest() const { return {}; }

// Both the expiry and this test read the device's local wall clock.
bool Ads_Manager::SlotAdAvailable(const std::shared_ptr<PartnerAd>& ad, const DateTime& expireTime) {
    return ad && ad->CanShowAd() && DeviceClock::Now() < expireTime;
}

void Ads_Manager::LoadPartnerSlot(const AppOpenSlot& slot) {
    if ((this->*slot.isAvailable)() || !PartnerReadyToServe((*remoteSetting).*slot.remoteSwitch)) return;
    Debug::Log("QZ >> Partner: AppOpen Ad : LoadRequest");
    (this->*slot.load)(PARTNER_ID.PARTNER_AppOpen_AD_ID);
}

// No guard against a load in flight: each completed load fills the slot, the last one wins.
void Ads_Manager::LoadPartnerSlotAd(const AppOpenSlot& slot, const std::string& ID) {
    if (slot.ad) (this->*slot.destroy)();
    ++appOpenCounts.requested;
    int number = slot.number;
    Partner::LoadAppOpen(*this, ID, CreateAdRequest(),
                         [this, number](std::shared_ptr<PartnerAd> ad, std::optional<PartnerAdError> error) {
                             OnPartnerSlotLoaded(Slot(number), std::move(ad), error);
                         });
}

// Destroyed inside one of its own events, the network keeps the ad alive until the event returns.
void Ads_Manager::DestroySlotAd(std::shared_ptr<PartnerAd>& ad) {
    if (!ad) return;
    ad->Destroy();
    ad.reset();
}

void Ads_Manager::OnPartnerSlotLoaded(const AppOpenSlot& slot, std::shared_ptr<PartnerAd> ad,
                                      const std::optional<PartnerAdError>& error) {
    if (error) {
        Debug::Log("QZ >> Partner: AppOpen Ad : failed to load with error: " + error->message);
        return;
    }
    if (!ad) {
        Debug::Log("QZ >> Partner: AppOpen Ad : failed to load : ");
        return;
    }
    Debug::Log("QZ >> Partner: AppOpen Ad : loaded. Please background the app and return.");
    // Two loads in flight both complete: the ad the slot still holds is let go, not leaked.
    if (slot.ad && slot.ad != ad) DestroySlotAd(slot.ad);
    slot.ad = ad;
    slot.expireTime = DeviceClock::Now() + slot.timeout;

    int number = slot.number;
    ad->OnAdFullScreenContentOpened.Add(*this, [] { Debug::Log("QZ >> Partner: AppOpen Ad : opened : "); });
    ad->OnAdFullScreenContentClosed.Add(*this, [this, number] {
        Debug::Log("QZ >> Partner: AppOpen Ad : closed : ");
        (this->*Slot(number).gatedLoad)();
    });
    ad->OnAdImpressionRecorded.Add(*this,
                                   [] { Debug::Log("QZ >> Partner: App open ad recorded an impression : "); });
    ad->OnAdClicked.Add(*this, [] { Debug::Log("QZ >> Partner: App open ad recorded a click : "); });
    ad->OnAdFullScreenContentFailed.Add(*this, [](const PartnerAdError& e) {
        Debug::Log("QZ >> Partner: App open ad failed to show with error: " + e.message);
    });
    ad->OnAdPaid.Add(*this, [](const PartnerAdValue& v) {
        Debug::Log(fmt::format("{0} (currency: {1}, value: {2}", "App open ad received a paid event.",
                               v.currencyCode, v.value));
    });

    if (slot.firstOpenFlag) {
        slot.firstOpenFlag = false;
        Debug::Log("FirstOpen AppOpen Ad");
        if ((*remoteSetting).*slot.remoteSwitch) (this->*slot.show)();
    }
}

void Ads_Manager::ShowPartnerSlot(const AppOpenSlot& slot) {
    if (!RemoteConfig::IsAddEnable()) return;
    if (slot.logsAvailability)
        Debug::Log(std::string("QZ >> is ad available ") + (isPartnerInitialized ? "True" : "False"));
    if (!PartnerReadyToServe((*remoteSetting).*slot.remoteSwitch)) return;
    Debug::Log("QZ >> Partner: AppOpen Ad:ShowCall");
    if ((this->*slot.isAvailable)()) {
        Debug::Log("QZ >> Partner: AppOpen Ad:WillDisplay");
        ++appOpenCounts.shown;
        slot.ad->Show();
    } else {
        Debug::Log("QZ >> Partner: AppOpen Ad: No Ad Loaded");
        (this->*slot.gatedLoad)();
    }
}

// ---- return-to-app rule ----

bool Ads_Manager::isDealayCompleteForAppOpenAds() {
    if (DeviceClock::UtcNow().SecondsSince(TimeForAppOpenAds) <= kReturnWindowSeconds) return false;
    setTime1ForAds();
    return true;
}

void Ads_Manager::setTime1ForAds() { TimeForAppOpenAds = DeviceClock::UtcNow(); }

// A return right after one of our own full-screen ads or an ad click is skipped once.
void Ads_Manager::OnApplicationFocus(bool focus) {
    if (!focus) return;
    AudioListener::pause = false;  // also ends the watchdog's pause
    if (firstOpen) return;
    if (OppenApp_Not_Shown) {
        OppenApp_Not_Shown = false;
        return;
    }
    if (!isDealayCompleteForAppOpenAds()) return;
    if (!isPartnerAppOpen) {
        ShowAppOpen();
        return;
    }
    ShowPartnerAppOpenAd();
    if (remoteSetting->SecondPartnerAppOpen) ShowPartnerAppOpenAd2();
}

/*
 * Binds the menu's buttons to events and links, and runs four ad slots from one table. Each
 * ShowAdd method passes its index to ShowSlot, which tests the slot's gate, may start the overlay
 * coroutine and schedules the ad request. The remote flags are thus read twice: the gate at the
 * request, the choice of ad when the delayed call runs. Overlay and ad keep separate clocks and do
 * not wait for each other.
 */
#include "frontend/UIManagers/MainMenu.h"

#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "core/EventManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTween.h"
#include "frontend/UIManagers/AdRequest.h"

REGISTER_COMPONENT(MainMenu);

namespace {
using Show = void (Ads_Manager::*)();

constexpr float kAdDelaySeconds = 2;  // real time
constexpr float kOverlaySeconds = 3;  // scaled time

// The network of a slot's request, read when the delayed call runs.
Show FirstSlotAd() {
    return RemoteConfig::PartnerFirstAd() ? &Ads_Manager::ShowPartnerInterstitial : &Ads_Manager::ShowInterstitial;
}
Show SecondSlotAd() {
    // Tested first, so the app-open ad wins even when the partner flag is set too.
    if (RemoteConfig::MainMenu2ndMedAppOpen()) return &Ads_Manager::ShowAppOpen;
    return RemoteConfig::PartnerSecondAd() ? &Ads_Manager::ShowPartnerInterstitial : &Ads_Manager::ShowInterstitial;
}
Show ThirdSlotAd() {
    return RemoteConfig::ShowPartner3rdAd() ? &Ads_Manager::ShowPartnerInterstitial : &Ads_Manager::ShowInterstitial;
}
Show FourthSlotAd() {
    return RemoteConfig::ShowPartner4thAd() ? &Ads_Manager::ShowPartnerInterstitial : &Ads_Manager::ShowInterstitial;
}

// Holds functions instead of flag values, so the remote settings are read when a slot is used and
// not when the table is built.
struct Slot {
    bool (*gate)();
    bool overlay;
    Show (*ad)();
};
// The position is the slot number passed by the ShowAdd methods, so the order must match them:
// ShowAdd2nd uses entry 1. Only the last slot goes without the overlay.
constexpr Slot kSlots[] = {
    {RemoteConfig::IshowMenuAd1st, true, FirstSlotAd},
    {RemoteConfig::IshowMenuAd2nd, true, SecondSlotAd},
    {RemoteConfig::IshowMenuAd3rd, true, ThirdSlotAd},
    {RemoteConfig::IshowMenuAd4th, false, FourthSlotAd},
};
}  // namespace

void MainMenu::Describe(Schema<MainMenu>& s) {
    s.Field("playBtn", &MainMenu::playBtn)
        .Field("rateUsbtn", &MainMenu::rateUsbtn)
        .Field("moreGamebtn", &MainMenu::moreGamebtn)
        .Field("privacybtn", &MainMenu::privacybtn)
        .Field("exitbtn", &MainMenu::exitbtn)
        .Field("LoadingPanel", &MainMenu::LoadingPanel)
        .Field("loadingSlider", &MainMenu::loadingSlider)
        .Field("storeLink", &MainMenu::storeLink);
    // Nothing in this class calls these four; they are exposed by name here.
    s.Method("ShowAdd1st", &MainMenu::ShowAdd1st)
        .Method("ShowAdd2nd", &MainMenu::ShowAdd2nd)
        .Method("ShowAdd3rd", &MainMenu::ShowAdd3rd)
        .Method("Show4thAdd", &MainMenu::Show4thAdd);
}

void MainMenu::OnEnable() {
    playBtn->onClick.AddListener({this, &MainMenu::OnPlayClicked});
    rateUsbtn->onClick.AddListener({this, &MainMenu::OnRateUsClicked});
    moreGamebtn->onClick.AddListener({this, &MainMenu::OnMoreGamesClicked});
    privacybtn->onClick.AddListener({this, &MainMenu::OnPrivacyClicked});
    exitbtn->onClick.AddListener({this, &MainMenu::OnExitClicked});
}

// When the menu unloads its buttons may go first, and take the bindings with them.
void MainMenu::OnDisable() {
    if (playBtn) playBtn->onClick.RemoveListener({this, &MainMenu::OnPlayClicked});
    if (rateUsbtn) rateUsbtn->onClick.RemoveListener({this, &MainMenu::OnRateUsClicked});
    if (moreGamebtn) moreGamebtn->onClick.RemoveListener({this, &MainMenu::OnMoreGamesClicked});
    if (privacybtn) privacybtn->onClick.RemoveListener({this, &MainMenu::OnPrivacyClicked});
    if (exitbtn) exitbtn->onClick.RemoveListener({this, &MainMenu::OnExitClicked});
}

void MainMenu::OnPlayClicked() { EventManager::DoFireStartLoading("GamePlay"); }
// The device vets every link before it opens one.
void MainMenu::OnRateUsClicked() { Application::OpenURL(storeLink); }
void MainMenu::OnMoreGamesClicked() { Application::OpenURL(GameLinksConfig::MoreGamesLink()); }
void MainMenu::OnPrivacyClicked() { Application::OpenURL(GameLinksConfig::PrivacyLink()); }
// Only opens the prompt; quitting is left to the Exit panel's yes button.
void MainMenu::OnExitClicked() { EventManager::DoFireShowPanel(PanelName::Exit, true); }

void MainMenu::ShowAdd1st() { ShowSlot(0); }
void MainMenu::ShowAdd2nd() { ShowSlot(1); }
void MainMenu::ShowAdd3rd() { ShowSlot(2); }
void MainMenu::Show4thAdd() { ShowSlot(3); }

// The slot must be 0 to 3, as the table is indexed unchecked. For slot 0 at normal time scale the
// overlay starts now, the ad is requested at 2 s and the overlay closes at 3 s.
void MainMenu::ShowSlot(int slot) {
    const Slot& s = kSlots[slot];
    if (!s.gate()) return;
    if (s.overlay) StartRoutine(ShowLoading());
    // Captures the number alone and not the menu, so the call can still run after the menu is
    // destroyed. SlotAd is static for the same reason.
    Tween::DelayedCall(kAdDelaySeconds, [slot] { AskAdManager(SlotAd(slot), "MainMenu"); }, true);
}

void (Ads_Manager::*MainMenu::SlotAd(int slot))() { return kSlots[slot].ad(); }

// The bar is reset before the panel appears, so no old value shows. Tween and wait share one
// constant, which ties the panel's closing to the bar's end; change them together. It closes on
// time alone, whether or not an ad came up.
Routine MainMenu::ShowLoading() {
    loadingSlider->SetValue(0);
    LoadingPanel->SetActive(true);
    UiTween::Value(*loadingSlider, 1, kOverlaySeconds);
    co_await WaitForSeconds{kOverlaySeconds};
    LoadingPanel->SetActive(false);
}

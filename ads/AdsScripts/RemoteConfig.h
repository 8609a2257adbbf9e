#pragma once

// The flag store: the remote flags kept in the key/value store, each with the default that
// holds until a completed fetch writes it. A flag reads true exactly when its stored int is
// 1 and is written as 1 or 0; no write flushes the store.
class RemoteConfig {
public:
    RemoteConfig() = delete;

    static constexpr const char* IsAddEnableKey = "IsAddEnable";
    static constexpr const char* ShowAlternativeIntersitialkey = "ShowAlternativeIntersitial";
    static constexpr const char* IshowMenuAdOnPlayClickKey = "IshowMenuAdOnPlayClick";
    static constexpr const char* partner1stad = "partner1stad";
    static constexpr const char* partner2ndad = "partner2ndad";
    static constexpr const char* ShowRoyalpasskey = "royalpass";
    static constexpr const char* showSelectionkey = "showSelection";
    static constexpr const char* IsEnableAppOpenKey = "IsEnableAppOpen";
    static constexpr const char* IsShowLoadingAdsKey = "IsShowLoadingAds";
    static constexpr const char* IshowMenuAdKey = "IshowMenuAd";
    static constexpr const char* IshowMenuAd2ndKey = "IshowMenuAd2nd";
    static constexpr const char* IshowMenuAd3rdKey = "IshowMenuAd3rdKey";
    static constexpr const char* IshowMenuAd4thKey = "IshowMenuAd4thKey";
    static constexpr const char* medappOpenKey = "MainMenu2ndMedAppOpen";
    static constexpr const char* ShowPartner3rdAdKey = "ShowPartner3rdAdKey";
    static constexpr const char* ShowPartner4thAdKey = "ShowPartner4thAdKey";
    static constexpr const char* AdsBrakeTimeKey = "AdsBrakeTime";

    static bool IsAddEnable();  // the remote ads flag
    static void SetIsAddEnable(bool value);
    static bool ShowAlternativeIntersitial();
    static void SetShowAlternativeIntersitial(bool value);
    static bool MainMenuPlayClickAd();  // never fetched
    static void SetMainMenuPlayClickAd(bool value);
    static bool PartnerFirstAd();
    static void SetPartnerFirstAd(bool value);
    static bool PartnerSecondAd();
    static void SetPartnerSecondAd(bool value);
    static bool IsShowRoyalpass();
    static void SetIsShowRoyalpass(bool value);
    static bool IsDisableSelection();
    static void SetIsDisableSelection(bool value);
    static bool IsEnableAppOpen();
    static void SetIsEnableAppOpen(bool value);
    static bool IsShowLoadingAds();  // never fetched
    static void SetIsShowLoadingAds(bool value);
    static bool IshowMenuAd1st();
    static void SetIshowMenuAd1st(bool value);
    static bool IshowMenuAd2nd();
    static void SetIshowMenuAd2nd(bool value);
    static bool IshowMenuAd3rd();
    static void SetIshowMenuAd3rd(bool value);
    static bool IshowMenuAd4th();
    static void SetIshowMenuAd4th(bool value);
    static bool MainMenu2ndMedAppOpen();
    static void SetMainMenu2ndMedAppOpen(bool value);
    static bool ShowPartner3rdAd();
    static void SetShowPartner3rdAd(bool value);
    static bool ShowPartner4thAd();
    static void SetShowPartner4thAd(bool value);
    static int AdsBrakeTime();  // seconds
    static void SetAdsBrakeTime(int seconds);

    // Nothing in the game calls it; it leaves the menu's partner and fourth-slot flags alone.
    static void ResetToDefault();
};

/*
 * Keeps the remote switches in PlayerPrefs, so they outlast a session once the store is saved.
 * Each switch is an integer read through Flag and written through SetFlag, with its default given
 * in the getter for as long as the key is missing. Nothing is cached, so a changed switch counts
 * at the next read. The setters do not flush the store. AdsBrakeTime is the one plain number among
 * them.
 */
#include "ads/AdsScripts/RemoteConfig.h"

#include "engine/store/PlayerPrefs.h"

namespace {
// A stored 2 reads false: only 1 is true.
bool Flag(const char* key, bool defaultValue) { return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1; }
// Writes exactly the 1 or 0 that Flag tests for.
void SetFlag(const char* key, bool value) { PlayerPrefs::SetInt(key, value ? 1 : 0); }
}  // namespace

// Ads are on until a stored value says otherwise. The banner and interstitial showings ask this
// flag; rewarded showings do not.
bool RemoteConfig::IsAddEnable() { return Flag(IsAddEnableKey, true); }
void RemoteConfig::SetIsAddEnable(bool value) { SetFlag(IsAddEnableKey, value); }
bool RemoteConfig::ShowAlternativeIntersitial() { return Flag(ShowAlternativeIntersitialkey, true); }
void RemoteConfig::SetShowAlternativeIntersitial(bool value) { SetFlag(ShowAlternativeIntersitialkey, value); }
bool RemoteConfig::MainMenuPlayClickAd() { return Flag(IshowMenuAdOnPlayClickKey, false); }
void RemoteConfig::SetMainMenuPlayClickAd(bool value) { SetFlag(IshowMenuAdOnPlayClickKey, value); }
bool RemoteConfig::PartnerFirstAd() { return Flag(partner1stad, true); }
void RemoteConfig::SetPartnerFirstAd(bool value) { SetFlag(partner1stad, value); }
bool RemoteConfig::PartnerSecondAd() { return Flag(partner2ndad, true); }
void RemoteConfig::SetPartnerSecondAd(bool value) { SetFlag(partner2ndad, value); }
bool RemoteConfig::IsShowRoyalpass() { return Flag(ShowRoyalpasskey, false); }
void RemoteConfig::SetIsShowRoyalpass(bool value) { SetFlag(ShowRoyalpasskey, value); }
// Despite the key's name the value is not inverted: a stored 1 makes this return true.
bool RemoteConfig::IsDisableSelection() { return Flag(showSelectionkey, true); }
void RemoteConfig::SetIsDisableSelection(bool value) { SetFlag(showSelectionkey, value); }
bool RemoteConfig::IsEnableAppOpen() { return Flag(IsEnableAppOpenKey, true); }
void RemoteConfig::SetIsEnableAppOpen(bool value) { SetFlag(IsEnableAppOpenKey, value); }
bool RemoteConfig::IsShowLoadingAds() { return Flag(IsShowLoadingAdsKey, true); }
void RemoteConfig::SetIsShowLoadingAds(bool value) { SetFlag(IsShowLoadingAdsKey, value); }
bool RemoteConfig::IshowMenuAd1st() { return Flag(IshowMenuAdKey, true); }
void RemoteConfig::SetIshowMenuAd1st(bool value) { SetFlag(IshowMenuAdKey, value); }
bool RemoteConfig::IshowMenuAd2nd() { return Flag(IshowMenuAd2ndKey, true); }
void RemoteConfig::SetIshowMenuAd2nd(bool value) { SetFlag(IshowMenuAd2ndKey, value); }
bool RemoteConfig::IshowMenuAd3rd() { return Flag(IshowMenuAd3rdKey, true); }
void RemoteConfig::SetIshowMenuAd3rd(bool value) { SetFlag(IshowMenuAd3rdKey, value); }
bool RemoteConfig::IshowMenuAd4th() { return Flag(IshowMenuAd4thKey, true); }
void RemoteConfig::SetIshowMenuAd4th(bool value) { SetFlag(IshowMenuAd4thKey, value); }
bool RemoteConfig::MainMenu2ndMedAppOpen() { return Flag(medappOpenKey, false); }
void RemoteConfig::SetMainMenu2ndMedAppOpen(bool value) { SetFlag(medappOpenKey, value); }
// The third and fourth partner ads are off by default, while the first and second are on.
bool RemoteConfig::ShowPartner3rdAd() { return Flag(ShowPartner3rdAdKey, false); }
void RemoteConfig::SetShowPartner3rdAd(bool value) { SetFlag(ShowPartner3rdAdKey, value); }
bool RemoteConfig::ShowPartner4thAd() { return Flag(ShowPartner4thAdKey, false); }
void RemoteConfig::SetShowPartner4thAd(bool value) { SetFlag(ShowPartner4thAdKey, value); }
// Returned as stored, without a range check. The interstitial's dismissal passes it on to restart
// the ad break.
int RemoteConfig::AdsBrakeTime() { return PlayerPrefs::GetInt(AdsBrakeTimeKey, 60); }
void RemoteConfig::SetAdsBrakeTime(int seconds) { PlayerPrefs::SetInt(AdsBrakeTimeKey, seconds); }

// Repeats the getters' defaults as stored values, so a default changed in a getter must be changed
// here too. Only the keys written here are touched; a switch not listed, such as PartnerFirstAd,
// keeps its stored value.
void RemoteConfig::ResetToDefault() {
    SetIsAddEnable(true);
    SetIsEnableAppOpen(true);
    SetIsShowLoadingAds(true);
    SetIshowMenuAd1st(true);
    SetIshowMenuAd2nd(true);
    SetIshowMenuAd3rd(true);
    SetIsShowRoyalpass(false);
    SetAdsBrakeTime(60);
    SetMainMenuPlayClickAd(false);
    SetIsDisableSelection(true);
    SetShowAlternativeIntersitial(true);
}

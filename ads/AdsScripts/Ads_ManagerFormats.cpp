// The ad formats' set-ups and the partner network's gated loads that the start-up calls.
// Each format fills its own: banners and the medium rectangle, the mediation app-open ad and
// the partner network's app-open slots. The interstitials and the rewarded ad live in
// Ads_ManagerInterstitial.cpp, Ads_ManagerRewarded.cpp and Ads_ManagerPartnerInterstitial.cpp.
#include "ads/AdsScripts/Ads_Manager.h"

void Ads_Manager::InitializeSmallBanner() {}
void Ads_Manager::InitializeSmallBanner2() {}
void Ads_Manager::InitializeMediumBanner() {}
void Ads_Manager::InitializeAppOppen() {}
void Ads_Manager::LoadPartnerAppOpenAd() {}
void Ads_Manager::LoadPartnerAppOpenAd2() {}
void Ads_Manager::ShowAppOpen() {}
void Ads_Manager::ShowPartnerAppOpenAd() {}
void Ads_Manager::ShowPartnerAppOpenAd2() {}

// The ad formats' set-ups and the partner network's gated loads that the start-up calls.
// Each format fills its own: banners and the medium rectangle, the mediation interstitial,
// rewarded and app-open ads, and the partner network's app-open slots and interstitial.
#include "ads/AdsScripts/Ads_Manager.h"

void Ads_Manager::InitializeSmallBanner() {}
void Ads_Manager::InitializeSmallBanner2() {}
void Ads_Manager::InitializeMediumBanner() {}
void Ads_Manager::InitializeAppOppen() {}
void Ads_Manager::InitializeInterstitialAds() {}
void Ads_Manager::InitializeRewardedAds() {}
void Ads_Manager::LoadPartnerAppOpenAd() {}
void Ads_Manager::LoadPartnerAppOpenAd2() {}
void Ads_Manager::LoadPartnerInterstitial() {}

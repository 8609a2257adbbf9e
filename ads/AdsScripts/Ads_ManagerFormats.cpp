// The ad formats' set-ups and the partner network's gated loads that the start-up calls.
// Each format fills its own: the mediation interstitial and rewarded ads, and the partner
// network's interstitial. Banners and the medium rectangle live in Ads_ManagerBanners.cpp,
// app-open ads in Ads_ManagerAppOpen.cpp.
#include "ads/AdsScripts/Ads_Manager.h"

void Ads_Manager::InitializeInterstitialAds() {}
void Ads_Manager::InitializeRewardedAds() {}
void Ads_Manager::LoadPartnerInterstitial() {}

// The two mediation banners and the medium rectangle: created when the mediation SDK has
// started online and their switches allow it, shown once loaded while ads are on and the
// device is online.
#include "ads/AdsScripts/Ads_Manager.h"
#include "ads/AdsScripts/RemoteConfig.h"
#include "ads/AdsScripts/RemoteConfigurationSetting.h"
#include "engine/Debug.h"
#include "services/Mediation.h"

namespace {
// Applies only to banner 1 in its non-adaptive form; the adaptive path sets no width.
constexpr float kFixedBannerWidth = 300;
constexpr Color kBannerBackground = Color::black();
}  // namespace

// ---- banner 1 ----

// The banner notifications are per format: with banner 2 set up, both handler sets hear both units.
void Ads_Manager::InitializeSmallBanner() {
    // The handlers go in before LoadSmallBanner runs, so a notice raised by that first load finds
    // them. They are added even when AdBanner is off, because the switch is asked only in
    // LoadSmallBanner.
    Mediation::Banner.OnAdLoadedEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnBannerAdLoadedEvent(id, info); });
    Mediation::Banner.OnAdLoadFailedEvent.Add(
        *this, [this](const std::string& id, const MediationErrorInfo& e) { OnBannerAdFailedEvent(id, e); });
    Mediation::Banner.OnAdClickedEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnBannerAdClickedEvent(id, info); });
    // one subscription pays for both banners
    Mediation::Banner.OnAdRevenuePaidEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnAdRevenuePaidEvent(id, info); });
    LoadSmallBanner();
}

// Creates the banner view in one of two forms. The fixed form takes the configured _BannerPosition
// and a set width; the adaptive form goes to the top centre whatever _BannerPosition says, and
// gets a black background. Nothing is shown here: that waits for OnBannerAdLoadedEvent or a
// ShowSmallBanner call.
void Ads_Manager::LoadSmallBanner() {
    if (!remoteSetting->AdBanner) return;
    Debug::Log("Initialized Banner");
    // Counted once per created view, after the switch check, so a switched-off banner adds no
    // request.
    ++bannerCounts.requested;
    if (!remoteSetting->AdBannerAdaptive) {
        Mediation::CreateBanner(MedBanner, _BannerPosition);
        Mediation::SetBannerExtraParameter(MedBanner, "adaptive_banner", "false");
        Mediation::SetBannerWidth(MedBanner, kFixedBannerWidth);
    } else {
        Mediation::CreateBanner(MedBanner, BannerPosition::TopCenter);
        Mediation::SetBannerExtraParameter(MedBanner, "adaptive_banner", "true");
        Mediation::SetBannerBackgroundColor(MedBanner, kBannerBackground);
    }
}

void Ads_Manager::ShowSmallBanner() {
    // isBannerShowing means loaded, not visible: the load event sets it and the load failure
    // clears it. Any failed check drops the call without queuing it, so the caller or the next
    // load event has to ask again.
    if (!RemoteConfig::IsAddEnable() || !Online() || !remoteSetting->AdBanner || !isBannerShowing) return;
    ++bannerCounts.shown;
    Mediation::ShowBanner(MedBanner);
    Debug::Log("Show Banner");
}

// Hides the view but leaves isBannerShowing as it is, so ShowSmallBanner can bring the same banner
// back without a new load.
void Ads_Manager::HideBannerMed() {
    Mediation::HideBanner(MedBanner);
    Debug::Log("Hide Banner");
}

// Shows banner 1 whatever the ads flag, the network or its load say.
void Ads_Manager::ResetBannerPos(BannerPosition pos) {
    // An adaptive banner keeps the top-centre place LoadSmallBanner gave it.
    if (remoteSetting->AdBannerAdaptive) return;
    Debug::Log("Show Banner on New Position");
    Mediation::HideBanner(MedBanner);
    Mediation::UpdateBannerPosition(MedBanner, pos);
    // Every move counts as a showing, even if the banner was already up: a banner loaded once,
    // shown once and then moved twice adds 1 to requested and 3 to shown.
    ++bannerCounts.shown;
    Mediation::ShowBanner(MedBanner);
}

void Ads_Manager::OnBannerAdLoadedEvent(const std::string&, const MediationAdInfo&) {
    Debug::Log("Banner ad loaded");
    // Must be set before the call below, since ShowSmallBanner refuses while it is false. With
    // isShowBanner off, the loaded banner stays unseen until someone calls ShowSmallBanner.
    isBannerShowing = true;
    if (isShowBanner) ShowSmallBanner();
}

void Ads_Manager::OnBannerAdFailedEvent(const std::string&, const MediationErrorInfo& errorInfo) {
    Debug::Log("Banner ad failed to load with error code: " + std::string(ErrorCodeName(errorInfo.code)));
    // From here ShowSmallBanner refuses until a load event sets the flag again. No retry is
    // scheduled, unlike the interstitial and rewarded failures, which go through ScheduleRetry.
    isBannerShowing = false;
}

void Ads_Manager::OnBannerAdClickedEvent(const std::string&, const MediationAdInfo&) {
    Debug::Log("Banner ad clicked");
    OppenApp_Not_Shown = true;
}

// ---- banner 2 (always adaptive) ----

void Ads_Manager::InitializeSmallBanner2() {
    // Revenue is left out on purpose of counting once: the subscription made in
    // InitializeSmallBanner already hears this unit, and a second would run OnAdRevenuePaidEvent
    // twice for each payment.
    Mediation::Banner.OnAdLoadedEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnBannerAdLoadedEvent2(id, info); });
    Mediation::Banner.OnAdLoadFailedEvent.Add(
        *this, [this](const std::string& id, const MediationErrorInfo& e) { OnBannerAdFailedEvent2(id, e); });
    Mediation::Banner.OnAdClickedEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnBannerAdClickedEvent2(id, info); });
    LoadSmallBanner2();
}

void Ads_Manager::LoadSmallBanner2() {
    if (!remoteSetting->AdBanner2) return;
    Debug::Log("Initialized Banner2");
    ++bannerCounts.requested;
    // Unlike adaptive banner 1, this one honours its configured position, which is why
    // ResetBanner2Pos has no adaptive check.
    Mediation::CreateBanner(MedBanner2, _BannerPosition2);
    Mediation::SetBannerExtraParameter(MedBanner2, "adaptive_banner", "true");
    Mediation::SetBannerBackgroundColor(MedBanner2, kBannerBackground);
}

void Ads_Manager::ShowSmallBanner2() {
    // The same four conditions as for banner 1, with this banner's own load flag and switch. Both
    // banners add to the one bannerCounts.
    if (!RemoteConfig::IsAddEnable() || !Online() || !isBanner2Showing || !remoteSetting->AdBanner2) return;
    ++bannerCounts.shown;
    Mediation::ShowBanner(MedBanner2);
    Debug::Log("Show Banner2");
}

void Ads_Manager::HideBanner2Med() {
    Mediation::HideBanner(MedBanner2);
    Debug::Log("Hide Banner2");
}

void Ads_Manager::ResetBanner2Pos(BannerPosition pos) {
    // Stricter than ResetBannerPos: the network, the load flag and the switch are asked, though
    // not the ads flag. A refused call does not store pos, so the banner stays where it was.
    if (!Online() || !isBanner2Showing || !remoteSetting->AdBanner2) return;
    Mediation::HideBanner(MedBanner2);
    Mediation::UpdateBannerPosition(MedBanner2, pos);
    ++bannerCounts.shown;
    Mediation::ShowBanner(MedBanner2);
    Debug::Log("Show Banner2 on New Position");
}

void Ads_Manager::OnBannerAdLoadedEvent2(const std::string&, const MediationAdInfo&) {
    Debug::Log("Banner ad loaded");
    isBanner2Showing = true;
    // isShowBanner is shared with banner 1, so one setting decides for both whether a load leads
    // straight to a showing.
    if (isShowBanner) ShowSmallBanner2();
}

void Ads_Manager::OnBannerAdFailedEvent2(const std::string&, const MediationErrorInfo& errorInfo) {
    Debug::Log("Banner ad failed to load with error code: " + std::string(ErrorCodeName(errorInfo.code)));
    isBanner2Showing = false;
}

void Ads_Manager::OnBannerAdClickedEvent2(const std::string&, const MediationAdInfo&) {
    Debug::Log("Banner ad clicked");
    OppenApp_Not_Shown = true;
}

// ---- medium rectangle ----

void Ads_Manager::InitializeMediumBanner() {
    // The medium rectangle has its own event group, so it needs its own revenue subscription
    // beside the banners' one.
    Mediation::MRec.OnAdLoadedEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnMRecAdLoadedEvent(id, info); });
    Mediation::MRec.OnAdLoadFailedEvent.Add(
        *this, [this](const std::string& id, const MediationErrorInfo& e) { OnMRecAdFailedEvent(id, e); });
    Mediation::MRec.OnAdClickedEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnMRecAdClickedEvent(id, info); });
    Mediation::MRec.OnAdRevenuePaidEvent.Add(
        *this, [this](const std::string& id, const MediationAdInfo& info) { OnAdRevenuePaidEvent(id, info); });
    LoadMediumBanner();
}

void Ads_Manager::LoadMediumBanner() {
    if (!remoteSetting->AdMrec) return;
    Debug::Log("Initial MRec Mediation");
    ++bannerCounts.requested;
    // Only creates the view; OnMRecAdLoadedEvent later marks it as loaded, and showing it takes a
    // separate call.
    Mediation::CreateMRec(MedMRec, _MRecPosition);
}

void Ads_Manager::ShowMRecAdsMed() {
    if (!RemoteConfig::IsAddEnable() || !Online() || !remoteSetting->AdMrec || !isMRecShowing) return;
    Debug::Log("Show MRec Mediation");
    // Goes through the reposition path, so a rectangle moved earlier returns to _MRecPosition. The
    // showing is counted there; counting it here too would double it.
    ResetMediumBannerPos(_MRecPosition);
}

void Ads_Manager::HideMRecAdsMed() {
    Debug::Log("Hide MRec Mediation");
    Mediation::HideMRec(MedMRec);
}

// Makes no checks of its own: a direct call shows the rectangle whatever the ads flag, network,
// switch or load flag say. ShowMRecAdsMed is the checked way in.
void Ads_Manager::ResetMediumBannerPos(AdViewPosition pos) {
    Mediation::HideMRec(MedMRec);
    Mediation::UpdateMRecPosition(MedMRec, pos);
    ++bannerCounts.shown;
    Mediation::ShowMRec(MedMRec);
    Debug::Log("Show MRec on New Position");
}

// A loaded medium rectangle waits for ShowMediumRectangle.
void Ads_Manager::OnMRecAdLoadedEvent(const std::string&, const MediationAdInfo&) {
    Debug::Log("MRec ad loaded");
    isMRecShowing = true;
}

void Ads_Manager::OnMRecAdFailedEvent(const std::string&, const MediationErrorInfo& errorInfo) {
    Debug::Log("MRec ad failed to load with error code: " + std::string(ErrorCodeName(errorInfo.code)));
    // Makes ShowMRecAdsMed refuse until a later load succeeds.
    isMRecShowing = false;
}

void Ads_Manager::OnMRecAdClickedEvent(const std::string&, const MediationAdInfo&) {
    Debug::Log("MRec ad clicked");
    OppenApp_Not_Shown = true;
}

// Adds into a copy, so the stored counters stay untouched. bannerCounts covers both banners and
// the medium rectangle. Together with FullScreenCounts this takes in each entry of CountsByFormat
// exactly once.
AdCounts Ads_Manager::AppOpenAndBannerCounts() const {
    AdCounts counts = appOpenCounts;
    counts += bannerCounts;
    return counts;
}

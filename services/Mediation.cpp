/*
 * Holds the game's side of the ad calls: each operation is recorded as text, then changes the
 * shared state behind Med(). A full-screen unit goes from loading to ready to showing, one flag at
 * a time for a single ad; banners and medium rectangles are views with separate visible and loaded
 * flags. Requests only start here. Their outcome arrives through MediationScript, or from the
 * simulation that is started when Simulated() holds.
 */
#include "services/Mediation.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "services/detail/MediationState.h"
#include "services/detail/SimulationState.h"
#include "services/simulation/MediationSimulation.h"

namespace {
using detail::Med;
using detail::MediationFormat;

void Record(std::string call) { Med().calls.push_back(std::move(call)); }

// A unit stored under another format counts as absent, so asking for a rewarded unit's id as an
// interstitial gives nullptr and the unit is left alone.
detail::FullscreenUnit* FindUnit(const std::string& adUnitId, MediationFormat format) {
    auto it = Med().fullscreen.find(adUnitId);
    return it != Med().fullscreen.end() && it->second.format == format ? &it->second : nullptr;
}

void LoadFullscreen(const char* call, const std::string& adUnitId, MediationFormat format) {
    Record(fmt::format("{} {}", call, adUnitId));
    // The first load of an id creates the unit and fixes its format; try_emplace leaves an
    // existing unit untouched, flags included.
    auto [it, fresh] = Med().fullscreen.try_emplace(adUnitId, detail::FullscreenUnit{format});
    detail::FullscreenUnit& unit = it->second;
    if (unit.format != format) {
        Debug::LogWarning(fmt::format("Mediation: unit '{}' is a {} unit; {} ignored", adUnitId,
                                      detail::FormatLabel(unit.format), call));
        return;
    }
    if (unit.loading || unit.ready) return;  // one load at a time; a ready ad stays
    unit.loading = true;
    // Counts accepted loads only, while Record above runs for each call: two loads in a row give
    // two entries in Calls but one request.
    ++Med().requests;
    if (detail::Simulated()) detail::SimulateLoad(adUnitId, false);
}

bool IsReady(const std::string& adUnitId, MediationFormat format) {
    const detail::FullscreenUnit* unit = FindUnit(adUnitId, format);
    return unit && unit->ready;
}

void ShowFullscreen(const char* call, const std::string& adUnitId, MediationFormat format) {
    Record(fmt::format("{} {}", call, adUnitId));
    detail::FullscreenUnit* unit = FindUnit(adUnitId, format);
    if (!unit || !unit->ready) return;
    // Showing uses the ad up, so another show does nothing until a new load has succeeded. That
    // load may start while this ad is still on screen, as LoadFullscreen does not look at showing.
    unit->ready = false;
    // Stays set until MediationScript::Dismiss or FailDisplay clears it.
    unit->showing = true;
    ++Med().shows;
    if (detail::Simulated()) detail::SimulateShow(adUnitId, format);
}

// The pointer leads into the map itself, so writes through it change the stored view. Adding other
// views does not invalidate it, since std::map keeps its nodes in place; erasing this view would.
Mediation::AdView* FindView(std::map<std::string, Mediation::AdView>& views, const std::string& adUnitId) {
    auto it = views.find(adUnitId);
    return it == views.end() ? nullptr : &it->second;
}

void CreateView(std::map<std::string, Mediation::AdView>& views, const char* call, const std::string& adUnitId,
                AdViewPosition position) {
    Record(fmt::format("{} {} {}", call, adUnitId, PositionName(position)));
    auto [it, fresh] = views.try_emplace(adUnitId);
    // A second create for the same id is recorded but keeps the first position and sends no
    // request; MoveView is the way to change the position.
    if (!fresh) return;
    it->second.position = position;
    // Creating a view is also its load request, as views have no load call of their own.
    ++Med().requests;
    if (detail::Simulated()) detail::SimulateLoad(adUnitId, true);
}

void ShowView(std::map<std::string, Mediation::AdView>& views, const char* call, const std::string& adUnitId,
              MediationFormat format) {
    Record(fmt::format("{} {}", call, adUnitId));
    Mediation::AdView* view = FindView(views, adUnitId);
    // A repeated show of a visible view must not report the same ad as shown twice.
    if (!view || view->visible) return;
    view->visible = true;
    // Reported by whichever comes second, show or load: a view shown before its ad has arrived is
    // reported from MediationScript::Load instead.
    if (view->loaded) detail::ViewShown(adUnitId, format);
}

void HideView(std::map<std::string, Mediation::AdView>& views, const char* call, const std::string& adUnitId) {
    Record(fmt::format("{} {}", call, adUnitId));
    // The loaded flag stays, so the next show reports the view again at once without a new
    // request.
    if (Mediation::AdView* view = FindView(views, adUnitId)) view->visible = false;
}

void MoveView(std::map<std::string, Mediation::AdView>& views, const char* call, const std::string& adUnitId,
              AdViewPosition position) {
    Record(fmt::format("{} {} {}", call, adUnitId, PositionName(position)));
    if (Mediation::AdView* view = FindView(views, adUnitId)) view->position = position;
}
}  // namespace

void Mediation::SetHasUserConsent(bool consent) {
    Record(fmt::format("SetHasUserConsent {}", consent));
    Med().consent = consent;
}
bool Mediation::HasUserConsent() { return Med().consent; }

void Mediation::SetSdkKey(const std::string& key) {
    // The key is left out of the recorded text, because Calls hands that text out.
    Record("SetSdkKey");
    Med().sdkKey = key;
}
bool Mediation::HasSdkKey() { return !Med().sdkKey.empty(); }

void Mediation::InitializeSdk() {
    Record("InitializeSdk");
    // A count rather than a flag: two calls need two completions, each of which raises the
    // initialised event.
    ++Med().pendingInitializations;
    if (detail::Simulated()) detail::SimulateSdkInitialization();
}
bool Mediation::IsInitialized() { return Med().initialized; }

void Mediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    CreateView(Med().banners, "CreateBanner", adUnitId, position);
}

void Mediation::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    Record(fmt::format("SetBannerExtraParameter {} {}={}", adUnitId, key, value));
    AdView* view = FindView(Med().banners, adUnitId);
    // Extra settings are not kept for later: without a created banner the call is recorded and its
    // value dropped, so CreateBanner must come first. The same holds for width and background
    // colour.
    if (!view) return;
    for (auto& [k, v] : view->extraParameters)
        if (k == key) {
            // A known key is overwritten in place, so keys stay unique and keep the order in which
            // they were first set.
            v = value;
            return;
        }
    view->extraParameters.emplace_back(key, value);
}

void Mediation::SetBannerWidth(const std::string& adUnitId, float width) {
    Record(fmt::format("SetBannerWidth {} {}", adUnitId, width));
    if (AdView* view = FindView(Med().banners, adUnitId)) view->width = width;
}

void Mediation::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    Record(fmt::format("SetBannerBackgroundColor {} {} {} {} {}", adUnitId, color.r, color.g, color.b, color.a));
    if (AdView* view = FindView(Med().banners, adUnitId)) view->backgroundColor = color;
}

void Mediation::ShowBanner(const std::string& adUnitId) {
    ShowView(Med().banners, "ShowBanner", adUnitId, MediationFormat::Banner);
}
void Mediation::HideBanner(const std::string& adUnitId) { HideView(Med().banners, "HideBanner", adUnitId); }
void Mediation::UpdateBannerPosition(const std::string& adUnitId, BannerPosition position) {
    MoveView(Med().banners, "UpdateBannerPosition", adUnitId, position);
}

void Mediation::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    CreateView(Med().mrecs, "CreateMRec", adUnitId, position);
}
void Mediation::ShowMRec(const std::string& adUnitId) {
    ShowView(Med().mrecs, "ShowMRec", adUnitId, MediationFormat::MRec);
}
void Mediation::HideMRec(const std::string& adUnitId) { HideView(Med().mrecs, "HideMRec", adUnitId); }
void Mediation::UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) {
    MoveView(Med().mrecs, "UpdateMRecPosition", adUnitId, position);
}

void Mediation::LoadInterstitial(const std::string& adUnitId) {
    LoadFullscreen("LoadInterstitial", adUnitId, MediationFormat::Interstitial);
}
bool Mediation::IsInterstitialReady(const std::string& adUnitId) {
    return IsReady(adUnitId, MediationFormat::Interstitial);
}
// Placement and custom data are accepted but unused here, and they do not appear in Calls either.
// The other two full-screen formats do the same.
void Mediation::ShowInterstitial(const std::string& adUnitId, const std::string&, const std::string&) {
    ShowFullscreen("ShowInterstitial", adUnitId, MediationFormat::Interstitial);
}

void Mediation::LoadRewardedAd(const std::string& adUnitId) {
    LoadFullscreen("LoadRewardedAd", adUnitId, MediationFormat::Rewarded);
}
bool Mediation::IsRewardedAdReady(const std::string& adUnitId) { return IsReady(adUnitId, MediationFormat::Rewarded); }
void Mediation::ShowRewardedAd(const std::string& adUnitId, const std::string&, const std::string&) {
    ShowFullscreen("ShowRewardedAd", adUnitId, MediationFormat::Rewarded);
}

void Mediation::LoadAppOpenAd(const std::string& adUnitId) {
    LoadFullscreen("LoadAppOpenAd", adUnitId, MediationFormat::AppOpen);
}
bool Mediation::IsAppOpenAdReady(const std::string& adUnitId) { return IsReady(adUnitId, MediationFormat::AppOpen); }
void Mediation::ShowAppOpenAd(const std::string& adUnitId, const std::string&, const std::string&) {
    ShowFullscreen("ShowAppOpenAd", adUnitId, MediationFormat::AppOpen);
}

// The result points at live state, so it shows later changes to the view and not a snapshot.
const Mediation::AdView* Mediation::FindBanner(const std::string& adUnitId) { return FindView(Med().banners, adUnitId); }
const Mediation::AdView* Mediation::FindMRec(const std::string& adUnitId) { return FindView(Med().mrecs, adUnitId); }
const std::vector<std::string>& Mediation::Calls() { return Med().calls; }
int Mediation::RequestCount() { return Med().requests; }
int Mediation::ShowCount() { return Med().shows; }

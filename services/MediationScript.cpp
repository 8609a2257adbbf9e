/*
 * Plays the ad network's part: each method looks the unit up in the state that Mediation's calls
 * have filled, moves its flags on and raises the matching event of its format. The result is
 * false, with no event raised, when the unit is unknown or not in a fitting state. For a
 * full-screen ad the usual order is Load, then the game's own show call, then Display and Dismiss.
 */
#include "services/MediationScript.h"

#include <optional>

#include "services/detail/MediationState.h"

namespace {
using detail::Med;
using detail::MediationFormat;

// A lookup result with exactly one of unit and view set. Both point into the shared state, so
// changes made through them are lasting.
struct Found {
    detail::FullscreenUnit* unit = nullptr;
    Mediation::AdView* view = nullptr;
    MediationFormat format = MediationFormat::Banner;
};

// Full-screen units are searched first, then banners, then medium rectangles; an id present in
// more than one map resolves to the first match.
std::optional<Found> Find(const std::string& adUnitId) {
    if (auto it = Med().fullscreen.find(adUnitId); it != Med().fullscreen.end())
        return Found{&it->second, nullptr, it->second.format};
    if (auto it = Med().banners.find(adUnitId); it != Med().banners.end())
        return Found{nullptr, &it->second, MediationFormat::Banner};
    if (auto it = Med().mrecs.find(adUnitId); it != Med().mrecs.end())
        return Found{nullptr, &it->second, MediationFormat::MRec};
    return std::nullopt;
}

detail::FullscreenUnit* Showing(const std::string& adUnitId) {
    auto found = Find(adUnitId);
    return found && found->unit && found->unit->showing ? found->unit : nullptr;
}
}  // namespace

bool MediationScript::CompleteInitialization() {
    // Each success settles one InitializeSdk call, so the count cannot drop below zero.
    if (Med().pendingInitializations == 0) return false;
    --Med().pendingInitializations;
    // Set before the event, so a handler that asks IsInitialized already gets true.
    Med().initialized = true;
    Mediation::OnSdkInitializedEvent.Invoke(MediationSdkConfiguration{Med().consent});
    return true;
}

int MediationScript::PendingInitializations() { return Med().pendingInitializations; }

bool MediationScript::Load(const std::string& adUnitId) {
    auto found = Find(adUnitId);
    if (!found) return false;
    if (found->unit) {
        // A full-screen unit needs a load in progress, while a view below takes a load at any
        // time, which is how a refresh is played.
        if (!found->unit->loading) return false;
        found->unit->loading = false;
        found->unit->ready = true;
    } else {
        found->view->loaded = true;
        // a (re)load into a visible view puts a new ad on screen
        if (found->view->visible) detail::ViewShown(adUnitId, found->format);
    }
    detail::EventsOf(found->format).OnAdLoadedEvent.Invoke(adUnitId, detail::InfoFor(adUnitId, found->format));
    return true;
}

bool MediationScript::FailLoad(const std::string& adUnitId, MediationErrorCode code, const std::string& message) {
    auto found = Find(adUnitId);
    if (!found) return false;
    if (found->unit) {
        if (!found->unit->loading) return false;
        found->unit->loading = false;
    } else {
        // Only loaded is cleared: a visible view stays visible, and its next successful load
        // reports an ad as shown.
        found->view->loaded = false;
    }
    detail::EventsOf(found->format).OnAdLoadFailedEvent.Invoke(adUnitId, MediationErrorInfo{code, message});
    return true;
}

bool MediationScript::IsLoading(const std::string& adUnitId) {
    auto found = Find(adUnitId);
    return found && found->unit && found->unit->loading;
}

// Changes no flag, because the show call has already set showing; it only raises the event.
bool MediationScript::Display(const std::string& adUnitId) {
    detail::FullscreenUnit* unit = Showing(adUnitId);
    if (!unit) return false;
    detail::EventsOf(unit->format).OnAdDisplayedEvent.Invoke(adUnitId, detail::InfoFor(adUnitId, unit->format));
    return true;
}

bool MediationScript::FailDisplay(const std::string& adUnitId, MediationErrorCode code, const std::string& message) {
    detail::FullscreenUnit* unit = Showing(adUnitId);
    if (!unit) return false;
    // Cleared before the event: if a handler shows this unit again, clearing it afterwards would
    // wipe the new showing flag.
    unit->showing = false;
    MediationFormat format = unit->format;
    detail::EventsOf(format).OnAdDisplayFailedEvent.Invoke(adUnitId, MediationErrorInfo{code, message},
                                                           detail::InfoFor(adUnitId, format));
    return true;
}

bool MediationScript::Dismiss(const std::string& adUnitId) {
    detail::FullscreenUnit* unit = Showing(adUnitId);
    if (!unit) return false;
    // As in FailDisplay, the flag goes first, so IsShowing is already false inside the handlers.
    unit->showing = false;
    MediationFormat format = unit->format;
    detail::EventsOf(format).OnAdHiddenEvent.Invoke(adUnitId, detail::InfoFor(adUnitId, format));
    return true;
}

bool MediationScript::IsShowing(const std::string& adUnitId) { return Showing(adUnitId) != nullptr; }

// Any known unit or view can be clicked, as views have no showing flag to test.
bool MediationScript::Click(const std::string& adUnitId) {
    auto found = Find(adUnitId);
    if (!found) return false;
    detail::EventsOf(found->format).OnAdClickedEvent.Invoke(adUnitId, detail::InfoFor(adUnitId, found->format));
    return true;
}

bool MediationScript::Reward(const std::string& adUnitId, const MediationReward& reward) {
    auto found = Find(adUnitId);
    // Only the format is checked, not showing, so a reward can also be given after Dismiss.
    if (!found || found->format != MediationFormat::Rewarded) return false;
    Mediation::Rewarded.OnAdReceivedRewardEvent.Invoke(adUnitId, reward,
                                                       detail::InfoFor(adUnitId, MediationFormat::Rewarded));
    return true;
}

bool MediationScript::PayRevenue(const std::string& adUnitId, double revenue, const std::string& networkName) {
    auto found = Find(adUnitId);
    if (!found) return false;
    // Starts from the unit's usual info and replaces just the network name and the revenue with
    // the given values.
    MediationAdInfo info = detail::InfoFor(adUnitId, found->format);
    info.networkName = networkName;
    info.revenue = revenue;
    detail::EventsOf(found->format).OnAdRevenuePaidEvent.Invoke(adUnitId, info);
    return true;
}

/*
 * Keeps the mediation network's single state, created at first use, and maps each ad format to its
 * public events and its label. The events live outside that state, so a reset replaces the state
 * and then empties them one by one.
 */
#include "services/detail/MediationState.h"

#include "services/detail/SimulationState.h"

namespace detail {
MediationState& Med() {
    static MediationState state;
    return state;
}

void ResetMediation() {
    // This also drops paysShownView, so shown views go unpaid until Services::Simulate sets it
    // again.
    Med() = {};
    Mediation::OnSdkInitializedEvent.Clear();
    for (auto f : {MediationFormat::Banner, MediationFormat::MRec, MediationFormat::Interstitial,
                   MediationFormat::Rewarded, MediationFormat::AppOpen})
        EventsOf(f).Clear();
}

MediationFormatEvents& EventsOf(MediationFormat format) {
    switch (format) {
        case MediationFormat::Banner: return Mediation::Banner;
        case MediationFormat::MRec: return Mediation::MRec;
        case MediationFormat::Interstitial: return Mediation::Interstitial;
        case MediationFormat::Rewarded: return Mediation::Rewarded;
        // AppOpen shares the final return, which also gives the function a result after the
        // switch.
        case MediationFormat::AppOpen: break;
    }
    return Mediation::AppOpen;
}

const char* FormatLabel(MediationFormat format) {
    switch (format) {
        case MediationFormat::Banner: return "BANNER";
        case MediationFormat::MRec: return "MREC";
        case MediationFormat::Interstitial: return "INTER";
        case MediationFormat::Rewarded: return "REWARDED";
        case MediationFormat::AppOpen: break;
    }
    return "APPOPEN";
}

MediationAdInfo InfoFor(const std::string& adUnitId, MediationFormat format) {
    return {adUnitId, FormatLabel(format), Simulated() ? Simulation().mediation.networkName : "ScriptNet", {}, 0};
}

void ViewShown(const std::string& adUnitId, MediationFormat) {
    // The show counts in both modes; without the hook it is counted but not paid.
    ++Med().shows;
    if (Med().paysShownView) Med().paysShownView(adUnitId);
}
}  // namespace detail

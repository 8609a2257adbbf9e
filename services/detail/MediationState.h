#pragma once
#include <map>
#include <string>
#include <vector>

#include "services/Mediation.h"

namespace detail {

enum class MediationFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };

struct FullscreenUnit {
    MediationFormat format;
    bool loading = false;
    bool ready = false;
    bool showing = false;
};

struct MediationState {
    bool consent = false;
    std::string sdkKey;
    bool initialized = false;
    int pendingInitializations = 0;
    std::map<std::string, FullscreenUnit> fullscreen;
    std::map<std::string, Mediation::AdView> banners;
    std::map<std::string, Mediation::AdView> mrecs;
    std::vector<std::string> calls;
    int requests = 0;
    int shows = 0;
    // Set while the simulated network runs; under a script the test pays.
    void (*paysShownView)(const std::string& adUnitId) = nullptr;
};

MediationState& Med();
void ResetMediation();
MediationFormatEvents& EventsOf(MediationFormat format);
const char* FormatLabel(MediationFormat format);  // "INTER"
MediationAdInfo InfoFor(const std::string& adUnitId, MediationFormat format);
// Counts the show of an ad view that became visible with an ad in it; the simulated network pays it.
void ViewShown(const std::string& adUnitId, MediationFormat format);

}  // namespace detail

/*
 * Plays the mediation network with timers whose actions answer through MediationScript. A delay is
 * fixed when the request is made, but reachability, fill rate and revenue are read when the timer
 * fires. A show uses two timers, one to open the ad and one to close it, while ad views keep a
 * load-and-refresh cycle going.
 */
#include "services/simulation/MediationSimulation.h"

#include <memory>

#include "services/MediationScript.h"
#include "services/detail/SimulationState.h"

namespace detail {
void SimulateSdkInitialization() {
    After(Simulation().mediation.initSeconds, [] { MediationScript::CompleteInitialization(); });
}

// The simulated network answers a load after its latency: no fill by the fill rate,
// a network error while offline. Ad views load again at each refresh, whatever the answer.
void SimulateLoad(const std::string& adUnitId, bool adView) {
    detail::After(detail::Simulation().mediation.loadSeconds, [adUnitId, adView] {
        // Being offline is tested before the draw, so such a load uses up no random number.
        if (!detail::Online())
            MediationScript::FailLoad(adUnitId, MediationErrorCode::NoNetwork, "No network connection");
        else if (detail::Draw() < detail::Simulation().mediation.fillRate)
            MediationScript::Load(adUnitId);
        else
            MediationScript::FailLoad(adUnitId, MediationErrorCode::NoFill, "No fill");
        double refresh = detail::Simulation().bannerRefreshSeconds;
        if (adView && refresh > 0)
            detail::After(refresh, [adUnitId] {
                // Each refresh counts as a new request. With a 2 second load and a 30 second
                // refresh, requests follow one another about every 32 seconds.
                ++Med().requests;
                SimulateLoad(adUnitId, true);
            });
    });
}

void SimulateShow(const std::string& adUnitId, MediationFormat format) {
    // Shared by both timers, so that the closing one gives the focus back only if the opening one
    // took it.
    auto onScreen = std::make_shared<bool>(false);
    detail::After(0, [adUnitId, onScreen] {
        // The ad may have stopped showing between the request and this frame; then nothing is
        // displayed or paid.
        if (!MediationScript::IsShowing(adUnitId)) return;
        *onScreen = true;
        detail::AdTakesFocus();
        MediationScript::Display(adUnitId);
        const auto& s = detail::Simulation().mediation;
        MediationScript::PayRevenue(adUnitId, s.revenue, s.networkName);
    });
    detail::After(detail::Simulation().mediation.adSeconds, [adUnitId, format, onScreen] {
        if (MediationScript::IsShowing(adUnitId)) {
            if (format == MediationFormat::Rewarded && detail::Simulation().mediation.rewardGranted)
                MediationScript::Reward(adUnitId);
            // The reward has to come before this, while the ad still counts as showing.
            MediationScript::Dismiss(adUnitId);
        }
        // Stands outside the showing test, so the focus returns even when the ad ended earlier by
        // another way.
        if (*onScreen) detail::AdGivesFocusBack();
    });
}

void PayShownView(const std::string& adUnitId) {
    // The zero delay lets the call that showed the view finish before its payment arrives.
    After(0, [adUnitId] {
        const auto& s = Simulation().mediation;
        MediationScript::PayRevenue(adUnitId, s.revenue, s.networkName);
    });
}
}  // namespace detail

/*
 * Plays the partner network with timers that answer through PartnerScript, marking each answer as
 * coming from a background thread. A show takes the focus before its events go out and returns it
 * after the closed event, so the order of calls matters in both timers. Settings other than the
 * delays are read when an answer is given.
 */
#include "services/simulation/PartnerSimulation.h"

#include <cmath>

#include "engine/MainThread.h"
#include "services/PartnerScript.h"
#include "services/detail/SimulationState.h"

namespace detail {
namespace {
PartnerInitializationStatus SimulatedStatus() {
    PartnerInitializationStatus status;
    // Keeps the order of the settings. By default the first adapter is Ready and the second
    // NotReady with the description "Timeout".
    for (const PartnerAdapterSetting& a : detail::Simulation().partnerAdapters)
        status.adapterStatusMap.push_back(
            {a.name, AdapterStatus{a.ready ? AdapterState::Ready : AdapterState::NotReady, a.description}});
    return status;
}
}  // namespace

void SimulatePartnerInitialization() {
    detail::After(detail::Simulation().partner.initSeconds,
                  [] { PartnerScript::CompleteInitialization(SimulatedStatus(), CallbackThread::Background); });
}

void SimulatePartnerLoad(const std::string& adUnitId) {
    detail::After(detail::Simulation().partner.loadSeconds, [adUnitId] {
        // An offline load fails before the draw and so leaves the random stream where it was.
        if (!detail::Online())
            PartnerScript::CompleteLoad(adUnitId, PartnerLoadOutcome::Error, CallbackThread::Background,
                                        "Network error.");
        else if (detail::Draw() < detail::Simulation().partner.fillRate)
            PartnerScript::CompleteLoad(adUnitId, PartnerLoadOutcome::Ad, CallbackThread::Background);
        else
            PartnerScript::CompleteLoad(adUnitId, PartnerLoadOutcome::Error, CallbackThread::Background, "No fill.");
    });
}

void SimulatePartnerShow(const std::shared_ptr<PartnerAd>& self) {
    const AdNetworkSettings& s = detail::Simulation().partner;
    // Both timers hold `self`, which keeps the ad alive until they have run, even if the game
    // drops its own reference.
    detail::After(0, [self] {
        // Converts the revenue to millionths: 0.004 becomes 4000. Rounding matters because a
        // product just below a whole number would lose one when truncated.
        auto micros = static_cast<int64_t>(std::llround(detail::Simulation().partner.revenue * 1e6));
        detail::AdTakesFocus();
        PartnerScript::Open(self, CallbackThread::Background);
        PartnerScript::RecordImpression(self, CallbackThread::Background);
        PartnerScript::Pay(self, PartnerAdValue{"USD", micros}, CallbackThread::Background);
    });
    detail::After(s.adSeconds, [self] {
        // When Close returns false the focus goes back at once. Otherwise the return is queued
        // behind what Close has posted.
        if (!PartnerScript::Close(self, CallbackThread::Background)) return detail::AdGivesFocusBack();
        MainThread::Post([] { detail::AdGivesFocusBack(); });  // after the closed event
    });
}

void SimulatePartnerShowAgain(const std::shared_ptr<PartnerAd>& self) {
    // Uses no timer and leaves the focus alone, so the first show and its pending close go on
    // undisturbed.
    PartnerScript::FailToShow(self, "The ad has already been shown.", CallbackThread::Background);
}
}  // namespace detail

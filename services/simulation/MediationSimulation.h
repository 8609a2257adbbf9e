#pragma once
#include <string>

#include "services/detail/MediationState.h"

// The simulated mediation network: each request's answer is scheduled on the services' clock
// and given through MediationScript, as a test would give it.
namespace detail {

void SimulateSdkInitialization();
void SimulateLoad(const std::string& adUnitId, bool adView);
void SimulateShow(const std::string& adUnitId, MediationFormat format);
// An ad view that went on screen with an ad in it is paid in the next frame.
void PayShownView(const std::string& adUnitId);

}  // namespace detail

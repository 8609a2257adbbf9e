#pragma once
#include <memory>
#include <string>

#include "services/PartnerAd.h"

// The simulated partner network: each request's answer is scheduled on the services' clock
// and given through PartnerScript, as if from a background thread.
namespace detail {

void SimulatePartnerInitialization();
void SimulatePartnerLoad(const std::string& adUnitId);
void SimulatePartnerShow(const std::shared_ptr<PartnerAd>& ad);
// A second show of an ad that was shown fails to show.
void SimulatePartnerShowAgain(const std::shared_ptr<PartnerAd>& ad);

}  // namespace detail

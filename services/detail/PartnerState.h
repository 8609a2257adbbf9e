#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/Partner.h"

namespace detail {

struct PendingPartnerLoad {
    std::string adUnitId;
    PartnerAdFormat format;
    Partner::LoadCallback callback;
};

struct PartnerState {
    std::deque<Partner::InitializationCallback> pendingInitializations;
    bool initialized = false;
    std::deque<PendingPartnerLoad> loads;
    std::map<std::string, std::weak_ptr<PartnerAd>> latest;
    std::vector<std::string> calls;
    int requests = 0;
    int shows = 0;
};

PartnerState& PartnerNetwork();
// The stand-in's state back to its start.
void ResetPartner();
// Runs `task` now (main thread) or hands it over from a background thread to the
// main-thread queue. The simulated network posts without a real thread, to stay deterministic.
void Deliver(CallbackThread thread, std::function<void()> task);

}  // namespace detail

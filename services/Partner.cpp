/*
 * Records the game's requests to the partner network in shared state, where they wait until
 * PartnerScript answers them. Each request is logged and queued before the simulation, if on, is
 * told of it, so the simulation can find it waiting. The overloads that take an owner wrap the
 * callback and then go through the plain ones, so both kinds are logged and counted alike.
 */
#include "services/Partner.h"

#include <fmt/format.h>

#include "engine/Guard.h"
#include "services/detail/PartnerState.h"
#include "services/detail/SimulationState.h"
#include "services/simulation/PartnerSimulation.h"

namespace {
using detail::PartnerNetwork;

// Runs `callback` only while its owner lives, in a guard that names the owner.
template <class... Args>
std::function<void(Args...)> TiedTo(const Object& owner, const char* name, std::function<void(Args...)> callback) {
    // The shared life record outlasts the owner, so its flag can still be read after the owner is
    // gone; `who` is used only behind that check. `name` is kept as a bare pointer, so callers
    // must pass text that outlives the callback, such as a literal.
    return [life = owner.Life(), who = &owner, name, callback = std::move(callback)](Args... args) {
        if (life->alive) Guarded(who, name, [&] { callback(std::move(args)...); });
    };
}

void Load(const char* call, PartnerAdFormat format, const std::string& adUnitId, Partner::LoadCallback onLoaded) {
    PartnerNetwork().calls.push_back(fmt::format("{} {}", call, adUnitId));
    // A unit may be queued more than once; each request keeps its own entry and callback.
    PartnerNetwork().loads.push_back({adUnitId, format, std::move(onLoaded)});
    ++PartnerNetwork().requests;
    if (detail::Simulated()) detail::SimulatePartnerLoad(adUnitId);
}
}  // namespace

void Partner::Initialize(InitializationCallback onComplete) {
    PartnerNetwork().calls.push_back("Initialize");
    // Every call queues its own completion, even when the network is already initialized.
    PartnerNetwork().pendingInitializations.push_back(std::move(onComplete));
    if (detail::Simulated()) detail::SimulatePartnerInitialization();
}

bool Partner::IsInitialized() { return PartnerNetwork().initialized; }

// The request's keywords and extras go no further than this call: only the format, the unit and
// the callback are queued.
void Partner::LoadInterstitial(const std::string& adUnitId, const PartnerAdRequest&, LoadCallback onLoaded) {
    Load("LoadInterstitial", PartnerAdFormat::Interstitial, adUnitId, std::move(onLoaded));
}

void Partner::LoadAppOpen(const std::string& adUnitId, const PartnerAdRequest&, LoadCallback onLoaded) {
    Load("LoadAppOpen", PartnerAdFormat::AppOpen, adUnitId, std::move(onLoaded));
}

void Partner::Initialize(const Object& owner, InitializationCallback onComplete) {
    Initialize(TiedTo(owner, "Partner initialization completed", std::move(onComplete)));
}

void Partner::LoadInterstitial(const Object& owner, const std::string& adUnitId, const PartnerAdRequest& request,
                               LoadCallback onLoaded) {
    LoadInterstitial(adUnitId, request, TiedTo(owner, "Partner interstitial loaded", std::move(onLoaded)));
}

void Partner::LoadAppOpen(const Object& owner, const std::string& adUnitId, const PartnerAdRequest& request,
                          LoadCallback onLoaded) {
    LoadAppOpen(adUnitId, request, TiedTo(owner, "Partner app-open loaded", std::move(onLoaded)));
}

const std::vector<std::string>& Partner::Calls() { return PartnerNetwork().calls; }
int Partner::RequestCount() { return PartnerNetwork().requests; }
int Partner::ShowCount() { return PartnerNetwork().shows; }

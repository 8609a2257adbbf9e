/*
 * Counts configuration fetches and serves the current configuration from the shared cloud state.
 * FetchConfigs returns no result: the answer replaces the configuration and raises FetchCompleted,
 * so subscribe before fetching.
 */
#include "services/RemoteConfigService.h"

#include "services/ServiceTask.h"
#include "services/detail/CloudState.h"
#include "services/detail/SimulationState.h"
#include "services/simulation/RemoteConfigSimulation.h"

void RemoteConfigService::FetchConfigs(const nlohmann::json&, const nlohmann::json&) {
    // This count falls again with each answer, while `fetches` keeps the running total.
    ++detail::Cloud().pendingFetches;
    ++detail::Cloud().fetches;
    if (detail::Simulated()) detail::SimulateFetch();
}

// Hides the non-virtual Add of the base class, so a call through a Notification reference would
// skip the error check.
void FetchCompletedNotification::Add(Handler handler) {
    if (const auto& error = detail::Cloud().subscriptionError) throw CloudServicesError(*error);
    Notification::Add(std::move(handler));
}

void FetchCompletedNotification::Add(const Object& owner, Handler handler) {
    if (const auto& error = detail::Cloud().subscriptionError) throw CloudServicesError(*error);
    Notification::Add(owner, std::move(handler));
}

// The reference is to shared state, so its contents change when the next fetch is answered.
const RuntimeConfig& RemoteConfigService::AppConfig() { return detail::Cloud().appConfig; }
int RemoteConfigService::FetchCount() { return detail::Cloud().fetches; }

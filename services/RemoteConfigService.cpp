#include "services/RemoteConfigService.h"

#include "services/detail/CloudState.h"
#include "services/detail/SimulationState.h"
#include "services/simulation/RemoteConfigSimulation.h"

void RemoteConfigService::FetchConfigs(const nlohmann::json&, const nlohmann::json&) {
    ++detail::Cloud().pendingFetches;
    ++detail::Cloud().fetches;
    if (detail::Simulated()) detail::SimulateFetch();
}

const RuntimeConfig& RemoteConfigService::AppConfig() { return detail::Cloud().appConfig; }
int RemoteConfigService::FetchCount() { return detail::Cloud().fetches; }

/*
 * Gives each initialisation call its own task and keeps a second owner of it in the shared cloud
 * state, from which it can be completed later.
 */
#include "services/CloudServices.h"

#include "services/detail/CloudState.h"
#include "services/detail/SimulationState.h"
#include "services/simulation/RemoteConfigSimulation.h"

std::shared_ptr<const ServiceTask> CloudServices::InitializeAsync() {
    auto task = std::make_shared<ServiceTask>();
    detail::Cloud().initializations.push_back(task);
    if (detail::Simulated()) detail::SimulateCloudInitialization();
    return task;
}

bool CloudServices::IsInitialized() { return detail::Cloud().initialized; }

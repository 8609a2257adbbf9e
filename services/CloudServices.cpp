#include "services/CloudServices.h"

#include "services/RemoteConfigScript.h"
#include "services/detail/CloudState.h"
#include "services/detail/SimulationState.h"

std::shared_ptr<const ServiceTask> CloudServices::InitializeAsync() {
    auto task = std::make_shared<ServiceTask>();
    detail::Cloud().initializations.push_back(task);
    if (detail::Simulated())
        detail::After(detail::Simulation().cloudInitSeconds, [] {
            const std::string& error = detail::Simulation().cloudInitError;
            if (error.empty())
                RemoteConfigScript::CompleteInitialization();
            else
                RemoteConfigScript::FailInitialization(error);
        });
    return task;
}

bool CloudServices::IsInitialized() { return detail::Cloud().initialized; }

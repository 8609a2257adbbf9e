#pragma once
#include <memory>

#include "services/ServiceTask.h"

// Our stand-in for the engine vendor's cloud services. Tests complete the initialisation
// through RemoteConfigScript; the simulated network completes it after a short delay.
class CloudServices {
public:
    CloudServices() = delete;

    static std::shared_ptr<const ServiceTask> InitializeAsync();
    static bool IsInitialized();
};

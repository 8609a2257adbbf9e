#pragma once

// The simulated cloud services: the initialisation and each fetch are answered on the
// services' clock through RemoteConfigScript, as a test would answer them.
namespace detail {

void SimulateCloudInitialization();
void SimulateFetch();

}  // namespace detail

#pragma once

// The simulated cloud services: the initialisation and each fetch are answered on the
// services' clock through RemoteConfigScript, as a test would answer them; failures come
// from the settings (initError, fetchError, subscribeError).
namespace detail {

void SimulateCloudInitialization();
void SimulateFetch();
// Subscriptions to the fetch's completion fail while the settings' subscribeError is set.
void SimulateSubscriptions();

}  // namespace detail

/*
 * Holds the single cloud state and resets it together with the subscribers of FetchCompleted,
 * which live outside it.
 */
#include "services/detail/CloudState.h"

#include "services/RemoteConfigService.h"

namespace detail {
CloudState& Cloud() {
    static CloudState state;
    return state;
}

void ResetCloud() {
    Cloud() = {};
    RemoteConfigService::FetchCompleted.Clear();
}
}  // namespace detail

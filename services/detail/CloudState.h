#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "services/RuntimeConfig.h"
#include "services/ServiceTask.h"

namespace detail {

struct CloudState {
    std::deque<std::shared_ptr<ServiceTask>> initializations;
    bool initialized = false;
    int pendingFetches = 0;
    int fetches = 0;
    RuntimeConfig appConfig;
    std::optional<std::string> subscriptionError;  // set: subscribing to FetchCompleted fails
};

CloudState& Cloud();
// The stand-in's state back to its start, notifications emptied.
void ResetCloud();

}  // namespace detail

#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "services/RuntimeConfig.h"

// The test's side of the cloud services and the remote configuration. Completions run
// at once, on the main thread; calls return false when nothing is pending.
class RemoteConfigScript {
public:
    RemoteConfigScript() = delete;

    static bool CompleteInitialization();
    static bool FailInitialization(const std::string& message);
    static int PendingInitializations();

    // Answers the oldest fetch: these values become the app configuration, then
    // FetchCompleted reports the origin.
    static bool CompleteFetch(ConfigOrigin origin, const nlohmann::json& values = nlohmann::json::object());
    static int PendingFetches();
};

#pragma once
#include <optional>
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
    // The oldest fetch's request fails with this message (an error line); the service then
    // reports, with the status Failed, what it still holds: the cached values (Cached) when
    // given, else nothing (Default).
    static bool FailFetch(const std::string& message, const std::optional<nlohmann::json>& cached = std::nullopt);
    static int PendingFetches();

    // While set, subscribing to FetchCompleted throws CloudServicesError with this message;
    // nullopt makes subscriptions work again.
    static void FailSubscriptions(std::optional<std::string> message);

private:
    static bool AnswerFetch(const ConfigResponse& response, const nlohmann::json& values);
};

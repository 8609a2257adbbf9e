#pragma once
#include <nlohmann/json.hpp>

#include "services/Notification.h"
#include "services/RuntimeConfig.h"

// Our stand-in for the remote-configuration service. A fetch ends with FetchCompleted.
// In the game the "server" is the bundled assets/remote-config.json; each remote answer is
// cached in the data directory, and offline the cache serves, then the defaults (no keys).
class RemoteConfigService {
public:
    RemoteConfigService() = delete;

    static inline Notification<ConfigResponse> FetchCompleted{"RemoteConfig", "FetchCompleted"};

    static void FetchConfigs(const nlohmann::json& userAttributes = nlohmann::json::object(),
                             const nlohmann::json& appAttributes = nlohmann::json::object());
    static const RuntimeConfig& AppConfig();
    static int FetchCount();
};

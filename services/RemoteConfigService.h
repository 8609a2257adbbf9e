#pragma once
#include <nlohmann/json.hpp>

#include "services/Notification.h"
#include "services/RuntimeConfig.h"
#include "services/ServiceTask.h"

// The fetch-completed notification. Subscribing throws CloudServicesError while the script
// or the simulated network makes subscriptions fail; the handler is then not added.
class FetchCompletedNotification : public Notification<ConfigResponse> {
public:
    using Notification::Notification;
    void Add(Handler handler);
    void Add(const Object& owner, Handler handler);
};

// Our stand-in for the remote-configuration service. A fetch ends with FetchCompleted.
// In the game the "server" is the bundled assets/remote-config.json; each remote answer is
// cached in the data directory, and offline or when the request fails the cache serves,
// then the defaults (no keys).
class RemoteConfigService {
public:
    RemoteConfigService() = delete;

    static inline FetchCompletedNotification FetchCompleted{"RemoteConfig", "FetchCompleted"};

    static void FetchConfigs(const nlohmann::json& userAttributes = nlohmann::json::object(),
                             const nlohmann::json& appAttributes = nlohmann::json::object());
    static const RuntimeConfig& AppConfig();
    static int FetchCount();
};

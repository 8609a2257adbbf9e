#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Where the delivered values came from.
enum class ConfigOrigin { Default, Cached, Remote, Other };

// Whether the fetch request reached the server; a failed one still reports what the
// service holds (the cache or the defaults).
enum class ConfigRequestStatus { Success, Failed };

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    ConfigRequestStatus status = ConfigRequestStatus::Success;
};

// The application configuration one fetch delivered. Each getter returns the caller's
// default for a missing key or for a value of another type.
class RuntimeConfig {
public:
    RuntimeConfig() = default;
    RuntimeConfig(nlohmann::json values, ConfigOrigin origin);

    ConfigOrigin Origin() const { return origin_; }
    bool HasKey(const std::string& key) const;
    std::vector<std::string> GetKeys() const;

    bool GetBool(const std::string& key, bool defaultValue = false) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;  // integers in int range only
    int64_t GetLong(const std::string& key, int64_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;  // any number
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

private:
    const nlohmann::json* Find(const std::string& key) const;

    nlohmann::json values_ = nlohmann::json::object();
    ConfigOrigin origin_ = ConfigOrigin::Default;
};

/*
 * Wraps a JSON object of settings for typed reading, where a missing key and a value of an
 * unsuitable type both give the caller's default. The typed getters rest on Find, which relies on
 * the constructor having made the stored value an object.
 */
#include "services/RuntimeConfig.h"

#include <limits>

// Anything but an object, such as null or an array, becomes an empty object, so the configuration
// then has no keys.
RuntimeConfig::RuntimeConfig(nlohmann::json values, ConfigOrigin origin)
    : values_(values.is_object() ? std::move(values) : nlohmann::json::object()), origin_(origin) {}

// The pointer leads into values_, so it must not be kept beyond a change to this configuration.
const nlohmann::json* RuntimeConfig::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

bool RuntimeConfig::HasKey(const std::string& key) const { return Find(key) != nullptr; }

std::vector<std::string> RuntimeConfig::GetKeys() const {
    std::vector<std::string> keys;
    for (auto it = values_.begin(); it != values_.end(); ++it) keys.push_back(it.key());
    return keys;
}

bool RuntimeConfig::GetBool(const std::string& key, bool defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

int RuntimeConfig::GetInt(const std::string& key, int defaultValue) const {
    // The smallest int64_t lies outside the range of int, so it doubles as the mark for "no usable
    // value". With a 32-bit int, an absent key and 3000000000 both end in the default.
    int64_t wide = GetLong(key, std::numeric_limits<int64_t>::min());
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(wide);
}

int64_t RuntimeConfig::GetLong(const std::string& key, int64_t defaultValue) const {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    // The JSON parser stores non-negative integers as unsigned, so 5 is handled here and -5 below.
    // A value past the int64_t maximum gives the default instead of wrapping to a negative number.
    if (v->is_number_unsigned())
        return v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? v->get<int64_t>()
                                                                                                 : defaultValue;
    return v->is_number_integer() ? v->get<int64_t>() : defaultValue;
}

float RuntimeConfig::GetFloat(const std::string& key, float defaultValue) const {
    const nlohmann::json* v = Find(key);
    // Integers are accepted as well, so 2 reads as 2.0, whereas GetLong turns down a stored 2.0.
    return v && v->is_number() ? v->get<float>() : defaultValue;
}

std::string RuntimeConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    const nlohmann::json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : defaultValue;
}

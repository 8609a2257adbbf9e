#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What a failing Java call raises through the bridge.
class AndroidException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stand-in for the bridge to the host Android activity.
class AndroidBridge {
public:
    // Starts the screen of an intent action on the running activity
    // ("android.settings.WIFI_SETTINGS"). Throws AndroidException while told to fail.
    static void StartActivity(const std::string& action);

    static const std::vector<std::string>& StartedActivities();
    // Every later call fails with this message; nullopt makes calls succeed again.
    static void FailWith(std::optional<std::string> message);
    static void Clear();
};

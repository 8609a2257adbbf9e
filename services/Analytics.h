#pragma once
#include <string>
#include <variant>
#include <vector>

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

struct AnalyticsEvent {
    std::string name;
    std::vector<AnalyticsParameter> parameters;  // in the order given
};

// Our stand-in for the analytics SDK: named events with string and double parameters.
// Every event is recorded; the game also appends it as one JSON line to analytics.jsonl
// in its data directory.
class Analytics {
public:
    Analytics() = delete;

    static void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {});
    static const std::vector<AnalyticsEvent>& Events();
    static void Clear();
};

/*
 * Keeps logged events in one process-wide list that grows until Clear, and writes each as a timed
 * JSON line first when service logs are on.
 */
#include "services/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "services/detail/SimulationState.h"

namespace {
std::vector<AnalyticsEvent>& Recorded() {
    static std::vector<AnalyticsEvent> events;
    return events;
}
}  // namespace

void Analytics::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (detail::WritesServiceLogs()) {
        // parameters as [name, value] pairs: their order and any repeated names stay as given
        nlohmann::ordered_json line;
        line["time"] = Time::unscaledTime;
        line["event"] = name;
        line["parameters"] = nlohmann::ordered_json::array();
        for (const AnalyticsParameter& p : parameters)
            std::visit([&](const auto& v) { line["parameters"].push_back({p.name, v}); }, p.value);
        // With the replace handler, invalid UTF-8 in a name or value is substituted; the default
        // handler would throw.
        detail::AppendLine("analytics.jsonl", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    // The move comes last because the log line above still reads the parameters.
    Recorded().push_back({name, std::move(parameters)});
}

const std::vector<AnalyticsEvent>& Analytics::Events() { return Recorded(); }
void Analytics::Clear() { Recorded().clear(); }

/*
 * Keeps reported ad revenue in one process-wide list that grows until Clear, and writes each
 * report as a timed JSON line first when service logs are on.
 */
#include "services/Attribution.h"

#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "services/detail/SimulationState.h"

namespace {
std::vector<AdRevenue>& Recorded() {
    static std::vector<AdRevenue> calls;
    return calls;
}

const char* SourceName(AdRevenueSource source) {
    switch (source) {
        case AdRevenueSource::Mediation: return "mediation";
        case AdRevenueSource::Partner: return "partner";
        // Leaves the switch for the shared return, which also covers a value outside the enum.
        case AdRevenueSource::Other: break;
    }
    return "other";
}
}  // namespace

void Attribution::TrackAdRevenue(AdRevenue revenue) {
    if (detail::WritesServiceLogs()) {
        nlohmann::ordered_json line;
        line["time"] = Time::unscaledTime;
        line["network"] = revenue.networkName;
        line["source"] = SourceName(revenue.source);
        line["revenue"] = revenue.revenue;
        line["currency"] = revenue.currency;
        line["extras"] = nlohmann::ordered_json::array();
        // Pairs in an array keep the given order and repeated keys, which a JSON object would
        // merge.
        for (const auto& [key, value] : revenue.extras) line["extras"].push_back({key, value});
        detail::AppendLine("attribution.jsonl", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    // Moved only after the log line has read it.
    Recorded().push_back(std::move(revenue));
}

const std::vector<AdRevenue>& Attribution::Calls() { return Recorded(); }
void Attribution::Clear() { Recorded().clear(); }

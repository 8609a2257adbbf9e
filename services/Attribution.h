#pragma once
#include <string>
#include <utility>
#include <vector>

// Which kind of mediation served a paid impression.
enum class AdRevenueSource { Mediation, Partner, Other };

struct AdRevenue {
    std::string networkName;
    AdRevenueSource source = AdRevenueSource::Mediation;
    double revenue = 0;
    std::string currency;
    std::vector<std::pair<std::string, std::string>> extras;  // in the order given
};

// Our stand-in for the ad-revenue attribution SDK: one call per paid impression.
// Every call is recorded; the game also appends it as one JSON line to attribution.jsonl
// in its data directory.
class Attribution {
public:
    Attribution() = delete;

    static void TrackAdRevenue(AdRevenue revenue);
    static const std::vector<AdRevenue>& Calls();
    static void Clear();
};

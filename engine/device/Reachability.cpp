/*
 * Turns a network name into its reachability value through a small fixed table.
 */
#include "engine/device/Reachability.h"

#include <utility>

std::optional<NetworkReachability> ParseReachability(std::string_view name) {
    static constexpr std::pair<std::string_view, NetworkReachability> kNames[] = {
        {"none", NetworkReachability::NotReachable},
        {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
        {"local", NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    // The match is exact and case-sensitive: "Carrier" or an empty name gives nullopt.
    for (const auto& [n, value] : kNames)
        if (n == name) return value;
    return std::nullopt;
}

#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Records of the partner ad network.

enum class AdapterState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
};

struct PartnerInitializationStatus {
    // adapter class name -> status, in the order the network reports them
    std::vector<std::pair<std::string, AdapterStatus>> adapterStatusMap;
};

struct PartnerAdRequest {
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, std::string>> extras;
};

struct PartnerAdError {
    int code = 0;
    std::string message;
};

struct PartnerAdValue {
    std::string currencyCode;
    int64_t value = 0;  // micros of the currency
};

enum class PartnerAdFormat { Interstitial, AppOpen };

// Where a partner callback comes from. From the background, it reaches the game through
// the engine's main-thread queue, after LateUpdate of the next frame.
enum class CallbackThread { Main, Background };

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "services/PartnerAd.h"
#include "services/PartnerTypes.h"

// Our stand-in for the partner ad network's SDK. Tests answer its requests through
// PartnerScript; the game runs it on the simulated network, whose callbacks arrive as if
// from a background thread, through the engine's main-thread queue.
class Partner {
public:
    Partner() = delete;

    using InitializationCallback = std::function<void(const PartnerInitializationStatus&)>;
    // Exactly one of: an ad; an error; neither (no ad).
    using LoadCallback = std::function<void(std::shared_ptr<PartnerAd> ad, std::optional<PartnerAdError> error)>;

    static void Initialize(InitializationCallback onComplete);
    static bool IsInitialized();
    static void LoadInterstitial(const std::string& adUnitId, const PartnerAdRequest& request, LoadCallback onLoaded);
    static void LoadAppOpen(const std::string& adUnitId, const PartnerAdRequest& request, LoadCallback onLoaded);
    // The same, tied to an owner (the ad manager): the completion is skipped once the owner is destroyed.
    static void Initialize(const Object& owner, InitializationCallback onComplete);
    static void LoadInterstitial(const Object& owner, const std::string& adUnitId, const PartnerAdRequest& request,
                                 LoadCallback onLoaded);
    static void LoadAppOpen(const Object& owner, const std::string& adUnitId, const PartnerAdRequest& request,
                            LoadCallback onLoaded);

    // Every call the game made, in order ("LoadInterstitial unit", "Show unit", "Destroy unit").
    static const std::vector<std::string>& Calls();
    static int RequestCount();  // loads sent
    static int ShowCount();     // ads shown
};

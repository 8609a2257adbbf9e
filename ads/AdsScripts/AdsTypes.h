#pragma once
#include <string>

template <class T>
class Schema;

// What the memory rule decided: whether the partner network may load and show ads.
enum class AdType { NoAds = 0, Ads = 1 };

// Load state of a partner ad.
enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// The partner network's identifiers, set in the scene.
struct PartnerId {
    std::string PARTNER_APP_ID;  // the code does not use it
    std::string PARTNER_AppOpen_AD_ID;
    std::string PARTNER_INTERTITIAL_AD_ID;

    static void Describe(Schema<PartnerId>& s);
};

// What the ad manager asked of the networks: loads sent and ads it put on screen.
struct AdCounts {
    int requested = 0;
    int shown = 0;

    AdCounts& operator+=(const AdCounts& other) {
        requested += other.requested;
        shown += other.shown;
        return *this;
    }
};

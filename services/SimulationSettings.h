#pragma once
#include <filesystem>
#include <string>
#include <vector>

// How the simulated ad and cloud networks behave in the headless game.
// Times are real seconds; rates are probabilities in [0, 1].
struct AdNetworkSettings {
    double initSeconds = 1.0;
    double loadSeconds = 2.0;
    double fillRate = 0.9;
    double adSeconds = 15.0;
    bool rewardGranted = true;
    double revenue = 0.01;  // USD per paid impression
    std::string networkName = "SimExchange";
};

struct PartnerAdapterSetting {
    std::string name;
    bool ready = true;
    std::string description;
};

struct SimulationSettings {
    AdNetworkSettings mediation;
    AdNetworkSettings partner{0.5, 1.5, 0.8, 10.0, true, 0.004, "PartnerNetwork"};
    std::vector<PartnerAdapterSetting> partnerAdapters{{"PartnerMobileAdsAdapter", true, "Ready"},
                                                       {"PartnerVideoExchangeAdapter", false, "Timeout"}};
    double bannerRefreshSeconds = 30;  // mediation banners and medium rectangles load again; 0: never
    double cloudInitSeconds = 0.3;
    std::string cloudInitError;  // non-empty: the cloud-services initialisation fails with it
    double fetchSeconds = 0.8;
    std::string fetchError;      // non-empty: each fetch request fails with it (the cache answers, else the defaults)
    std::string subscribeError;  // non-empty: subscribing to the fetch's completion fails with it
    // A full-screen ad takes the app's focus while it plays, as on the phone.
    bool fullScreenAdsTakeFocus = true;

    // A missing or malformed file gives an error line and the defaults; unknown keys are
    // ignored; a value of the wrong type or out of range gives a warning and its default.
    static SimulationSettings Load(const std::filesystem::path& file);

    // Command-line overrides, for both ad networks.
    void SetFillRate(double rate);
    void SetAdSeconds(double seconds);
    void SetLoadSeconds(double seconds);
};

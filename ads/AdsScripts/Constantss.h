#pragma once
#include <string>

// Ad-layer settings kept from the first ad set-up; nothing reads or writes them.
class Constantss {
public:
    Constantss() = delete;

    static inline std::string adsRemoteConfigStatus = "1";
    static inline bool showInterstitial = true;
    static inline bool isGamePaused = false;
    static inline bool isAdPlaying = false;
};

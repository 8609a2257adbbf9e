#pragma once
#include <string>

// The link store: the menu's more-games and privacy links (fetched) and the rate-us link,
// kept in the key/value store. Writes do not flush, except a reset to the defaults.
class GameLinksConfig {
public:
    GameLinksConfig() = delete;

    static constexpr const char* RateUsLinkKey = "RateUsLink";
    static constexpr const char* PrivacyLinkKey = "PrivacyLink";
    static constexpr const char* MoreGamesLinkKey = "MoreGamesLink";

    // Placeholders of the build, until the remote configuration delivers the real pages.
    static constexpr const char* DefaultRateUsLink =
        "https://play.google.com/store/apps/details?id=com.example.actionlevel";
    static constexpr const char* DefaultPrivacyLink = "https://example.com/actionlevel/privacy";
    static constexpr const char* DefaultMoreGamesLink = "https://play.google.com/store/apps/dev?id=0000000000000000000";

    static std::string RateUsLink();  // never fetched
    static void SetRateUsLink(const std::string& link);
    static std::string PrivacyLink();
    static void SetPrivacyLink(const std::string& link);
    static std::string MoreGamesLink();
    static void SetMoreGamesLink(const std::string& link);

    // Nothing in the game calls it.
    static void ResetLinksToDefault();
};

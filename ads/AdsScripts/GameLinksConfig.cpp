/*
 * Each link is one PlayerPrefs string, and its getter falls back to the default while nothing is
 * stored. No copy is kept here, so a new link counts from the next read.
 */
#include "ads/AdsScripts/GameLinksConfig.h"

#include "engine/store/PlayerPrefs.h"

std::string GameLinksConfig::RateUsLink() { return PlayerPrefs::GetString(RateUsLinkKey, DefaultRateUsLink); }
void GameLinksConfig::SetRateUsLink(const std::string& link) { PlayerPrefs::SetString(RateUsLinkKey, link); }
std::string GameLinksConfig::PrivacyLink() { return PlayerPrefs::GetString(PrivacyLinkKey, DefaultPrivacyLink); }
void GameLinksConfig::SetPrivacyLink(const std::string& link) { PlayerPrefs::SetString(PrivacyLinkKey, link); }
std::string GameLinksConfig::MoreGamesLink() { return PlayerPrefs::GetString(MoreGamesLinkKey, DefaultMoreGamesLink); }
void GameLinksConfig::SetMoreGamesLink(const std::string& link) { PlayerPrefs::SetString(MoreGamesLinkKey, link); }

// Stores the default texts rather than deleting the keys, so the getters no longer use their
// fallback afterwards.
void GameLinksConfig::ResetLinksToDefault() {
    SetRateUsLink(DefaultRateUsLink);
    SetPrivacyLink(DefaultPrivacyLink);
    SetMoreGamesLink(DefaultMoreGamesLink);
    PlayerPrefs::Save();
}

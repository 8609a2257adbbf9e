#include "app/GameSummary.h"

#include <fmt/format.h>

#include "ads/AdsScripts/Ads_Manager.h"
#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "gameplay/GoToGamePlay.h"

namespace {
// The ad manager's own counts, format by format; none when it never came up.
Ads_Manager::AdCounts AdsOfTheRun() {
    Ads_Manager::AdCounts total;
    const Ads_Manager* manager = Ads_Manager::instance.TryGet();
    if (!manager) return total;
    for (const Ads_Manager::AdCounts& c : {manager->appOpenCounts, manager->bannerCounts}) {
        total.requested += c.requested;
        total.shown += c.shown;
    }
    return total;
}
}  // namespace

// The run's story for the log: the game's own components mostly stay quiet.
GameSummary::GameSummary() {
    EventManager::OnPlayerDied.Add({this, &GameSummary::OnPlayerDied});
    EventManager::OnLoadScene.Add({this, &GameSummary::OnLoadScene});
}

GameSummary::~GameSummary() {
    EventManager::OnPlayerDied.Remove({this, &GameSummary::OnPlayerDied});
    EventManager::OnLoadScene.Remove({this, &GameSummary::OnLoadScene});
}

void GameSummary::OnPlayerDied() {
    ++deaths_;
    Debug::Log("game: the player died");
}

void GameSummary::OnLoadScene(const std::string& sceneName) {
    Debug::Log(fmt::format("game: scene '{}' asked for", sceneName));
}

std::string GameSummary::Text(double seconds, int frames) const {
    Engine& e = Engine::Get();
    const Ads_Manager::AdCounts ads = AdsOfTheRun();
    return fmt::format(
        "summary: {:.2f}s, {} frames, scenes loaded {} (last '{}'), respawn point {}, coins {}, deaths {}, ads "
        "requested {}, shown {}",
        seconds, frames, e.ScenesLoaded(), e.ActiveSceneName(), PlayerPrefs::GetInt(GoToGamePlay::PosKey, 0),
        PlayerPrefs::GetInt("Coin", 1000), deaths_,
        ads.requested, ads.shown);
}

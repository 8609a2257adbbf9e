#include "app/GameSummary.h"

#include <fmt/format.h>

#include "ads/AdsScripts/Ads_Manager.h"
#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "frontend/Coin/coins.h"
#include "frontend/Unlock/Unlocks.h"
#include "gameplay/GoToGamePlay.h"
#include "gameplay/Mechanics/CompleteTrigger.h"
#include "gameplay/_Enemy/EnemyAI.h"

// The run's story for the log: the game's own components mostly stay quiet.
GameSummary::GameSummary() {
    EventManager::OnPlayerDied.Add({this, &GameSummary::OnPlayerDied});
    EventManager::OnLoadScene.Add({this, &GameSummary::OnLoadScene});
    EventManager::OnAddcoin.Add({this, &GameSummary::OnAddcoin});
}

GameSummary::~GameSummary() {
    EventManager::OnPlayerDied.Remove({this, &GameSummary::OnPlayerDied});
    EventManager::OnLoadScene.Remove({this, &GameSummary::OnLoadScene});
    EventManager::OnAddcoin.Remove({this, &GameSummary::OnAddcoin});
}

void GameSummary::OnPlayerDied() {
    ++deaths_;
    Debug::Log("game: the player died");
}

void GameSummary::OnLoadScene(const std::string& sceneName) {
    Debug::Log(fmt::format("game: scene '{}' asked for", sceneName));
}

// Only a guard's fall pays exactly this much; the coin counter may not be listening yet.
void GameSummary::OnAddcoin(int amount) {
    coinsPaid_ += amount;
    if (amount == EnemyAI::kFallCoins) {
        ++guardsFelled_;
        Debug::Log(fmt::format("game: a guard fell, {} coins paid", amount));
    }
}

namespace {
// What the ad manager itself asked for and showed, format by format.
AdCounts AdManagerCounts() {
    AdCounts ads;
    if (Ads_Manager* manager = Ads_Manager::instance.TryGet()) {
        ads += manager->FullScreenCounts();
        ads += manager->AppOpenAndBannerCounts();
    }
    return ads;
}
}  // namespace

std::string GameSummary::Text(double seconds, int frames) const {
    Engine& e = Engine::Get();
    const AdCounts ads = AdManagerCounts();
    return fmt::format(
        "summary: {:.2f}s, {} frames, scenes loaded {} (last '{}'), respawn point {}, coins {}, unlocks {}, deaths {}, guards "
        "felled {}, coins paid by event {}, ads requested {}, shown {}{}",
        seconds, frames, e.ScenesLoaded(), e.ActiveSceneName(), PlayerPrefs::GetInt(GoToGamePlay::PosKey, 0),
        coins::CoinAmount(), Unlocks::MadeThisRun(), deaths_, guardsFelled_, coinsPaid_, ads.requested, ads.shown,
        CompleteTrigger::reached > 0 ? ", finish reached" : "");
}

#include "app/GameSummary.h"

#include <fmt/format.h>

#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "gameplay/GoToGamePlay.h"
#include "gameplay/_Enemy/EnemyAI.h"
#include "services/Services.h"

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

std::string GameSummary::Text(double seconds, int frames) const {
    Engine& e = Engine::Get();
    return fmt::format(
        "summary: {:.2f}s, {} frames, scenes loaded {} (last '{}'), respawn point {}, coins {}, deaths {}, guards "
        "felled {}, coins paid by event {}, ads requested {}, shown {}",
        seconds, frames, e.ScenesLoaded(), e.ActiveSceneName(), PlayerPrefs::GetInt(GoToGamePlay::PosKey, 0),
        PlayerPrefs::GetInt("Coin", 1000), deaths_, guardsFelled_, coinsPaid_,
        Services::AdsRequested(), Services::AdsShown());
}

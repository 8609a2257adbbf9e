#include "app/GameSummary.h"

#include <fmt/format.h>

#include "core/EventManager.h"
#include "engine/Engine.h"
#include "engine/store/PlayerPrefs.h"
#include "services/Services.h"

GameSummary::GameSummary() { EventManager::OnPlayerDied.Add({this, &GameSummary::OnPlayerDied}); }
GameSummary::~GameSummary() { EventManager::OnPlayerDied.Remove({this, &GameSummary::OnPlayerDied}); }

std::string GameSummary::Text(double seconds, int frames) const {
    Engine& e = Engine::Get();
    return fmt::format(
        "summary: {:.2f}s, {} frames, scenes loaded {} (last '{}'), coins {}, deaths {}, ads requested {}, shown {}",
        seconds, frames, e.ScenesLoaded(), e.ActiveSceneName(), PlayerPrefs::GetInt("Coin", 1000), deaths_,
        Services::AdsRequested(), Services::AdsShown());
}

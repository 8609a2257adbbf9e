/*
 * Keeps a tally of one run, logs notable events as they happen and builds the closing summary
 * line. The constructor hooks four handlers to the game's events and the destructor unhooks them,
 * while a call to WatchBalance each frame sorts balance changes into earned and spent. Text joins
 * these tallies with figures read at that moment from the engine, the saved preferences, the
 * unlocks and the ad manager, so it belongs before the engine is gone.
 */
#include "app/GameSummary.h"

#include <fmt/format.h>

#include <iterator>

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
GameSummary::GameSummary() : balance_(coins::CoinAmount()) {
    // The events hold a pointer to this object, so each Add here needs its matching Remove in the
    // destructor. The balance was read first, so coins held before the run don't count as earned.
    EventManager::OnPlayerDied.Add<&GameSummary::OnPlayerDied>(this);
    EventManager::OnLoadScene.Add<&GameSummary::OnLoadScene>(this);
    EventManager::OnAddcoin.Add<&GameSummary::OnAddcoin>(this);
    EventManager::OnWeponTypeChanged.Add<&GameSummary::OnWeponTypeChanged>(this);
}

GameSummary::~GameSummary() {
    EventManager::OnPlayerDied.Remove<&GameSummary::OnPlayerDied>(this);
    EventManager::OnLoadScene.Remove<&GameSummary::OnLoadScene>(this);
    EventManager::OnAddcoin.Remove<&GameSummary::OnAddcoin>(this);
    EventManager::OnWeponTypeChanged.Remove<&GameSummary::OnWeponTypeChanged>(this);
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

void GameSummary::WatchBalance() {
    const long long now = coins::CoinAmount();
    // Sees just the net change since the last look: 50 gained and 30 spent between two calls count
    // as 20 earned and nothing spent.
    if (now > balance_)
        coinsEarned_ += now - balance_;
    else
        coinsSpent_ += balance_ - now;
    balance_ = now;
}

// A station's purchase or pick hands the player its weapon.
void GameSummary::OnWeponTypeChanged(WeponType type) {
    // Indexed by the enum's numeric value, so the order must follow WeponType. A negative value
    // turns into a huge size_t and fails the bounds check too.
    static constexpr const char* kNames[] = {"bat",  "axe",           "spear",     "sword",  "hammer",
                                             "folding chair", "chain saw", "hand", "rocket", "rocket 1"};
    const auto index = static_cast<size_t>(type);
    Debug::Log(fmt::format("game: the player takes the {}", index < std::size(kNames) ? kNames[index] : "unknown weapon"));
}

namespace {
// What the ad manager itself asked for and showed: all formats, then format by format.
std::string AdsText() {
    AdCounts all;
    std::string formats;
    // Without an ad manager the counts stay zero and the bracketed part is dropped. Formats a and
    // b with 3/2 and 2/1 give "ads requested 5, shown 3 (a 3/2, b 2/1 requested/shown)".
    if (Ads_Manager* manager = Ads_Manager::instance.TryGet())
        for (const auto& [name, counts] : manager->CountsByFormat()) {
            all += counts;
            formats += fmt::format("{}{} {}/{}", formats.empty() ? "" : ", ", name, counts.requested, counts.shown);
        }
    return fmt::format("ads requested {}, shown {}{}", all.requested, all.shown,
                       formats.empty() ? "" : " (" + formats + " requested/shown)");
}
}  // namespace

std::string GameSummary::Text(double seconds, int frames) const {
    Engine& e = Engine::Get();
    return fmt::format(
        "summary: {:.2f}s, {} frames, scenes loaded {} (last '{}'), respawn point {}, coins {}, unlocks {}, deaths {}, guards "
        "felled {}, coins paid by event {}, coins earned {}, spent {}, {}{}",
        seconds, frames, e.ScenesLoaded(), e.ActiveSceneName(), PlayerPrefs::GetInt(GoToGamePlay::PosKey, 0),
        coins::CoinAmount(),
        Unlocks::MadeThisRun(), deaths_, guardsFelled_, coinsPaid_, coinsEarned_, coinsSpent_, AdsText(),
        CompleteTrigger::reached > 0 ? ", finish reached" : "");
}

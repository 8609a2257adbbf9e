/*
 * Browses a list of players through one shared index, currentIndex, and hands the picked one to
 * the level. Start loads the unlock flags and the stored index, draws the current player and
 * starts a short automatic walk through the list. Every later change of index or unlock state ends
 * in UpdateUI, which derives the visible models and buttons from those two alone. An unlock goes
 * through a rewarded ad and comes back in GiveReward; SelectPlayer passes the current player's
 * parts to the camera, controls and guards and then hides this object.
 */
#include "frontend/UIManagers/PlayerSelection.h"

#include <fmt/format.h>

#include "ads/AdsScripts/Ads_Manager.h"
#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputHolder.h"
#include "engine/input/MobileControlsSwitch.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/PlayerInput.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "gameplay/Camera/CameraFollow.h"
#include "gameplay/GoToGamePlay.h"
#include "gameplay/_Enemy/EnemyAI.h"
#include "gameplay/_Player/PlayerManager.h"

REGISTER_COMPONENT(PlayerSelection);

void PlayerSelection::PlayerData::Describe(Schema<PlayerData>& s) {
    s.Field("playerModel", &PlayerData::playerModel)
        .Field("PlayerInput", &PlayerData::PlayerInput)
        .Field("Input", &PlayerData::Input)
        .Field("playerManager", &PlayerData::playerManager)
        .Field("extras", &PlayerData::extras)
        .Field("isUnlocked", &PlayerData::isUnlocked);
}

void PlayerSelection::Describe(Schema<PlayerSelection>& s) {
    s.Field("players", &PlayerSelection::players)
        .Field("playerpos", &PlayerSelection::playerpos)
        .Field("unlockButton", &PlayerSelection::unlockButton)
        .Field("selectButton", &PlayerSelection::selectButton)
        .Field("cam", &PlayerSelection::cam)
        .Field("mainScript", &PlayerSelection::mainScript)
        .Field("playerinput", &PlayerSelection::playerinput)
        .Field("onScreenControls", &PlayerSelection::onScreenControls)
        .Field("enimies", &PlayerSelection::enimies)
        .Field("clickSound", &PlayerSelection::clickSound)
        .Field("currentIndex", &PlayerSelection::currentIndex)
        .Field("i", &PlayerSelection::i)
        .Method("NextPlayer", &PlayerSelection::NextPlayer)
        .Method("PreviousPlayer", &PlayerSelection::PreviousPlayer)
        .Method("UnlockPlayer", &PlayerSelection::UnlockPlayer)
        .Method("SelectPlayer", &PlayerSelection::SelectPlayer)
        .Method("Back", &PlayerSelection::Back);
}

namespace {
// Index 1 gives "PlayerUnlocked_1". Start writes the key of index 0 as a literal, so the two
// spellings must stay alike. The key holds a list position, so reordering the players moves stored
// unlocks to other players.
std::string UnlockKey(int index) { return fmt::format("PlayerUnlocked_{}", index); }
}  // namespace

// Guards the methods that index players or divide by its size: with an empty list, NextPlayer
// would take a remainder by zero. The caller's name goes into the warning.
bool PlayerSelection::HasPlayers(const char* what) const {
    if (!players.empty()) return true;
    Debug::LogWarning(fmt::format("PlayerSelection: no players; {} does nothing", what));
    return false;
}

void PlayerSelection::Start() {
    if (!HasPlayers("Start")) return;
    LoadPlayerData();
    // The first player is opened if the store doesn't have it open, so there is one that can be
    // picked. This has to follow LoadPlayerData, which overwrites isUnlocked.
    if (!players[0].isUnlocked) {
        players[0].isUnlocked = true;
        PlayerPrefs::SetInt("PlayerUnlocked_0", 1);
    }
    UpdateUI();
    StartRoutine(Preview());
}

void PlayerSelection::LoadPlayerData() {
    const int n = static_cast<int>(players.size());
    // The store overrides whatever the scene set in isUnlocked, and only a stored 1 counts as
    // open.
    for (int k = 0; k < n; ++k) players[static_cast<size_t>(k)].isUnlocked = PlayerPrefs::GetInt(UnlockKey(k), 0) == 1;
    const int stored = PlayerPrefs::GetInt("SelectedPlayer", 0);
    currentIndex = stored;
    // The stored index may not fit the list: with 4 players, both -1 and 4 fall back to 0.
    // UpdateUI indexes with the result unchecked.
    if (stored < 0 || stored >= n) {
        Debug::LogWarning(fmt::format("PlayerSelection: SelectedPlayer {} is outside the {} players; starting at 0",
                                      stored, n));
        currentIndex = 0;
    }
}

void PlayerSelection::UpdateUI() {
    // Hides everything before showing the current player, so an extra listed under two players
    // stays visible when either of them is current.
    for (const PlayerData& p : players) {
        p.playerModel->SetActive(false);
        for (const Ref<GameObject>& extra : p.extras) extra->SetActive(false);
    }
    const PlayerData& shown = players[static_cast<size_t>(currentIndex)];
    shown.playerModel->SetActive(true);
    for (const Ref<GameObject>& extra : shown.extras) extra->SetActive(true);
    unlockButton->gameObject().SetActive(!shown.isUnlocked);
    selectButton->gameObject().SetActive(shown.isUnlocked);
}

void PlayerSelection::NextPlayer() {
    if (!HasPlayers("NextPlayer")) return;
    // Wraps at the end: with 3 players, index 2 gives (2 + 1) % 3 = 0.
    currentIndex = (currentIndex + 1) % static_cast<int>(players.size());
    UpdateUI();
}

void PlayerSelection::PreviousPlayer() {
    if (!HasPlayers("PreviousPlayer")) return;
    // Wraps at the front: with 3 players, index 0 drops to -1 and becomes 2.
    if (--currentIndex < 0) currentIndex = static_cast<int>(players.size()) - 1;
    UpdateUI();
}

void PlayerSelection::UnlockPlayer() {
    Ads_Manager::instance->ShowRewardedVideo({this, &PlayerSelection::GiveReward});
}

// Whichever player is current when the reward comes is the one unlocked; the unlock is
// flushed at once, as a purchase is.
void PlayerSelection::GiveReward() {
    if (!HasPlayers("GiveReward")) return;
    players[static_cast<size_t>(currentIndex)].isUnlocked = true;
    PlayerPrefs::SetInt(UnlockKey(currentIndex), 1);
    PlayerPrefs::Save();
    UpdateUI();
}

void PlayerSelection::SelectPlayer() {
    if (!HasPlayers("SelectPlayer")) return;
    // One index serves both lists, so playerpos must keep the order of players.
    const auto c = static_cast<size_t>(currentIndex);
    const PlayerData& chosen = players[c];
    // The level start and the guards get the model's own transform, while the camera gets the
    // separate point from playerpos.
    Ref<Transform> model = &chosen.playerModel->transform();
    playerinput->SetPlayerInput(chosen.PlayerInput);
    cam->Player = playerpos.at(c);  // a short list is a logged scene fault, not a stray read
    mainScript->player = model;
    onScreenControls->SetInput(chosen.Input);
    for (const Ref<EnemyAI>& guard : enimies) guard->player = model;
    gameObject().SetActive(false);
}

void PlayerSelection::Back() { EventManager::DoFireStartLoading("MainMenu"); }

// Steps once per player, so the walk ends where it began: with 3 players, i at 0 and stored index
// 1, it shows 2, 0 and 1 over about 0.9 seconds. The counter i is separate from currentIndex, so a
// click on next or previous during the walk shifts where it ends but not how many steps it takes.
Routine PlayerSelection::Preview() {
    while (i < static_cast<int>(players.size())) {
        co_await WaitForSeconds(kPreviewStep);
        NextPlayer();
        clickSound->Play();  // the source itself, whatever the sound setting
        ++i;
    }
}

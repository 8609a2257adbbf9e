/*
 * Places the player once, at Start, from the index kept in PlayerPrefs, and later swaps the play
 * and shop panels on request. The index accessors are static, so it can be read or saved without
 * an instance.
 */
#include "gameplay/GoToGamePlay.h"

#include <fmt/format.h>

#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/store/PlayerPrefs.h"

REGISTER_COMPONENT(GoToGamePlay);

void GoToGamePlay::Describe(Schema<GoToGamePlay>& s) {
    s.Field("player", &GoToGamePlay::player);
    s.Field("playerStartPos", &GoToGamePlay::playerStartPos);
    s.Field("InGamePanel", &GoToGamePlay::InGamePanel);
    s.Field("ShopPanel", &GoToGamePlay::ShopPanel);
    s.Method("ShowShop", &GoToGamePlay::ShowShop);
    s.Method("HideShop", &GoToGamePlay::HideShop);
}

int GoToGamePlay::PosNo() { return PlayerPrefs::GetInt(PosKey, 0); }

void GoToGamePlay::SetPosNo(int value) {
    PlayerPrefs::SetInt(PosKey, value);
    PlayerPrefs::Save();
}

void GoToGamePlay::Start() { PlayGame(); }

void GoToGamePlay::PlayGame() {
    // Detached before it is placed, so a former parent that moves no longer carries the player
    // along.
    player->SetParent(nullptr, true);

    // A saver index past the list (or a list shortened in a later build) must not read outside
    // it; the stored value is left alone so a fixed scene finds it again.
    const int stored = PosNo();
    const int count = static_cast<int>(playerStartPos.size());
    // Not even point 0 exists here, so the player keeps the pose it has in the scene.
    if (count == 0) {
        Debug::LogWarning(fmt::format("GoToGamePlay: no respawn points; {} {} is not used", PosKey, stored));
        return;
    }
    int index = stored;
    // With 3 points, 0 to 2 are used as they are, while -1 and 3 both become 0.
    if (index < 0 || index >= count) {
        Debug::LogWarning(fmt::format("GoToGamePlay: {} {} is outside the {} respawn points; starting at point 0",
                                      PosKey, stored, count));
        index = 0;
    }
    const Transform& start = *playerStartPos[static_cast<size_t>(index)];
    player->SetPosition(start.position());
    player->SetRotation(start.rotation());
}

// Both events carry true while the shop is open; HideShop sends the same two with false.
void GoToGamePlay::ShowShop() {
    EventManager::DoFireEnablePlayerCamera(true);
    EventManager::DoFirePauseAddBraker(true);
    InGamePanel->SetActive(false);
    ShopPanel->SetActive(true);
}

void GoToGamePlay::HideShop() {
    EventManager::DoFireEnablePlayerCamera(false);
    EventManager::DoFirePauseAddBraker(false);
    InGamePanel->SetActive(true);
    ShopPanel->SetActive(false);
}

/*
 * Turns a touch by a collider tagged Player into a model change on the current PlayerManager, a
 * stored flag and the pickup's own deactivation.
 */
#include "gameplay/_Player/PlayerSkin.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"
#include "engine/store/PlayerPrefs.h"
#include "gameplay/_Player/PlayerManager.h"

REGISTER_COMPONENT(PlayerSkin);

void PlayerSkin::Describe(Schema<PlayerSkin>& s) {
    s.Field("Skin", &PlayerSkin::Skin).Field("UnlockOnReward", &PlayerSkin::UnlockOnReward);
    // Registered by name too, so the unlock does not depend on the trigger alone.
    s.Method("SkinUnlocked", &PlayerSkin::SkinUnlocked);
}

void PlayerSkin::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) SkinUnlocked();
}

void PlayerSkin::SkinUnlocked() {
    PlayerManager::instance->ChangePlayer(Skin);
    PlayerPrefs::SetInt(UnlockOnReward, 1);
    gameObject().SetActive(false);
}

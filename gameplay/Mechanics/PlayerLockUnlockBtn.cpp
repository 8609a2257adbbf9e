/*
 * Shows a button while the player is inside the trigger and turns each press into closing or
 * opening the cage. The enter and exit handlers only switch the button object; the press arrives
 * at LockUnlock through the click listener bound in OnEnable. There isUnlocked picks the direction
 * and is then flipped.
 */
#include "gameplay/Mechanics/PlayerLockUnlockBtn.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(PlayerLockUnlockBtn);

void PlayerLockUnlockBtn::Describe(Schema<PlayerLockUnlockBtn>& s) {
    s.Field("PlayerLockedBase", &PlayerLockUnlockBtn::PlayerLockedBase)
        .Field("LockUnlockButton", &PlayerLockUnlockBtn::LockUnlockButton)
        .Field("buttontext", &PlayerLockUnlockBtn::buttontext)
        .Field("PlayerLockedAudioSource", &PlayerLockUnlockBtn::PlayerLockedAudioSource)
        .Field("isUnlocked", &PlayerLockUnlockBtn::isUnlocked);
}

void PlayerLockUnlockBtn::OnEnable() { LockUnlockButton->onClick.AddListener({this, &PlayerLockUnlockBtn::LockUnlock}); }
// When the level unloads its button may go first, and takes the binding with it.
void PlayerLockUnlockBtn::OnDisable() {
    if (LockUnlockButton) LockUnlockButton->onClick.RemoveListener({this, &PlayerLockUnlockBtn::LockUnlock});
}

void PlayerLockUnlockBtn::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) LockUnlockButton->gameObject().SetActive(true);
}

void PlayerLockUnlockBtn::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) LockUnlockButton->gameObject().SetActive(false);
}

// The label names the next press: "Unlock" on a closed cage, "lock" on an open one.
void PlayerLockUnlockBtn::LockUnlock() {
    // The button goes away at once, and here only OnTriggerEnter brings it back, so a second press
    // needs the player to leave and enter again.
    LockUnlockButton->gameObject().SetActive(false);
    if (isUnlocked) {
        buttontext->text = "Unlock";
        // Full z scale is the closed cage and 0 the flattened, open one.
        Tween::ScaleZ(*PlayerLockedBase, 1, kMoveSeconds);
    } else {
        Tween::ScaleZ(*PlayerLockedBase, 0, kMoveSeconds);
        buttontext->text = "lock";
    }
    PlayerLockedAudioSource->Play();
    // Flipped right at the press, while the two-second tween is still running, so the flag tells
    // the target state and not the current shape.
    isUnlocked = !isUnlocked;
}

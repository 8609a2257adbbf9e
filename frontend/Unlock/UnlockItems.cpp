/*
 * Runs a station whose one button asks for a rewarded ad while locked and hands out its goods once
 * open. Start binds the handler that fits the stored flag, and OnAdWatched swaps it when the
 * unlock happens during play. Entering the trigger only shows the button and refreshes the video
 * icon; it doesn't touch the bindings.
 */
#include "frontend/Unlock/UnlockItems.h"

#include "ads/AdsScripts/Ads_Manager.h"
#include "core/EventManager.h"
#include "core/Sounds/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "frontend/Unlock/Unlocks.h"
#include "gameplay/Weapons/ProbesEnabler.h"

REGISTER_COMPONENT(UnlockItems);

void UnlockItems::Describe(Schema<UnlockItems>& s) {
    s.Field("unlockItemKey", &UnlockItems::unlockItemKey)
        .Field("ActiveObjects", &UnlockItems::ActiveObjects)
        .Field("InActiveObjects", &UnlockItems::InActiveObjects)
        .Field("pickButton", &UnlockItems::pickButton)
        .Field("videoIcon", &UnlockItems::videoIcon)
        .Field("IsUnlocked", &UnlockItems::IsUnlocked)
        .Field("IsWeapon", &UnlockItems::IsWeapon)
        .Field("type", &UnlockItems::type)
        .Field("probesEnabler", &UnlockItems::probesEnabler);
}

bool UnlockItems::Unlocked() const { return Unlocks::IsSet(unlockItemKey); }

void UnlockItems::Start() {
    // Writes the flag directly, so a station open from the start isn't counted by
    // Unlocks::MadeThisRun. It must precede the Unlocked call below.
    if (IsUnlocked) PlayerPrefs::SetInt(unlockItemKey, 1);
    const bool unlocked = Unlocked();
    videoIcon->SetActive(!unlocked);
    if (unlocked)
        pickButton->onClick.AddListener({this, &UnlockItems::PickObject});
    else
        pickButton->onClick.AddListener({this, &UnlockItems::UnlockWithAd});
}

void UnlockItems::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) UpdateUI();
}

void UnlockItems::UpdateUI() {
    pickButton->gameObject().SetActive(true);
    videoIcon->SetActive(!Unlocked());
}

void UnlockItems::UnlockWithAd() { Ads_Manager::instance->ShowRewardedVideo({this, &UnlockItems::OnAdWatched}); }

void UnlockItems::OnAdWatched() {
    SoundManager::Instance->PlayTriggerSound();
    // Start bound the ad handler and nothing else rebinds the button, so the swap is made here;
    // without the removal, the next click would ask for an ad as well as pick.
    pickButton->onClick.RemoveListener({this, &UnlockItems::UnlockWithAd});
    pickButton->onClick.AddListener({this, &UnlockItems::PickObject});
    // Set before UpdateUI, which reads the flag to hide the video icon.
    Unlocks::Set(unlockItemKey);
    UpdateUI();
}

void UnlockItems::PickObject() {
    // A weapon station ends here, so its two accessory fields have no effect.
    if (IsWeapon) {
        EventManager::DoFireChangeWeapon(type);
        return;
    }
    // Either side can be none and is then skipped; switching on comes before switching off.
    if (ActiveObjects != ItemType::none) probesEnabler->ActiveObj(ActiveObjects);
    if (InActiveObjects != ItemType::none) probesEnabler->DeActiveObj(InActiveObjects);
}

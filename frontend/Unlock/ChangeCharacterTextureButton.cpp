/*
 * Runs a station whose single button either asks for a rewarded ad or changes textures, depending
 * on the stored unlock flag. Bind is where that choice is made; it runs at start, whenever the
 * player enters the trigger and after a watched ad. Once the station is open, each click goes
 * through PickObject to ApplyNextTexture, which deals textures out to the materials from an index
 * kept between clicks.
 */
#include "frontend/Unlock/ChangeCharacterTextureButton.h"

#include "ads/AdsScripts/Ads_Manager.h"
#include "core/Sounds/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "frontend/Unlock/Unlocks.h"

REGISTER_COMPONENT(ChangeCharacterTextureButton);

void ChangeCharacterTextureButton::Describe(Schema<ChangeCharacterTextureButton>& s) {
    s.Field("unlockItemKey", &ChangeCharacterTextureButton::unlockItemKey)
        .Field("pickButton", &ChangeCharacterTextureButton::pickButton)
        .Field("videoIcon", &ChangeCharacterTextureButton::videoIcon)
        .Field("Isunlocked", &ChangeCharacterTextureButton::Isunlocked)
        .Field("materials", &ChangeCharacterTextureButton::materials)
        .Field("textures", &ChangeCharacterTextureButton::textures);
}

bool ChangeCharacterTextureButton::Unlocked() const { return Unlocks::IsSet(unlockItemKey); }

// The scene's own bindings of the button stay; only what code added is replaced.
void ChangeCharacterTextureButton::Bind() {
    const bool unlocked = Unlocked();
    videoIcon->SetActive(!unlocked);
    // Bind runs many times, so the old listener has to go first; otherwise one click would run
    // several handlers, or still ask for an ad after the unlock.
    pickButton->onClick.RemoveAllListeners();
    if (unlocked)
        pickButton->onClick.AddListener({this, &ChangeCharacterTextureButton::PickObject});
    else
        pickButton->onClick.AddListener({this, &ChangeCharacterTextureButton::UnlockWithAd});
}

void ChangeCharacterTextureButton::Start() {
    // A station marked open in the scene is written straight to the store, not through
    // Unlocks::Set, so it isn't counted as opened in this run. Bind reads the flag, so the write
    // comes first.
    if (Isunlocked) PlayerPrefs::SetInt(unlockItemKey, 1);
    Bind();
}

void ChangeCharacterTextureButton::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) UpdateUI();
}

void ChangeCharacterTextureButton::UpdateUI() {
    pickButton->gameObject().SetActive(true);
    Bind();
}

void ChangeCharacterTextureButton::UnlockWithAd() {
    Ads_Manager::instance->ShowRewardedVideo({this, &ChangeCharacterTextureButton::OnAdWatched});
}

void ChangeCharacterTextureButton::OnAdWatched() {
    SoundManager::Instance->PlayTriggerSound();
    // The flag must be set before UpdateUI, whose Bind reads it to switch the button to
    // PickObject.
    Unlocks::Set(unlockItemKey);
    UpdateUI();
}

void ChangeCharacterTextureButton::PickObject() { ApplyNextTexture(); }

void ChangeCharacterTextureButton::ApplyNextTexture() {
    if (textures.empty() || materials.empty()) return;
    // The index runs on across picks. With 2 materials and 5 textures, the picks use textures 0
    // and 1, then 2 and 3, then 4 alone, with the second material keeping 3; the index then
    // returns to 0.
    for (const Ref<Material>& material : materials) {
        if (appliedTextureIndex < textures.size()) material->SetMainTexture(textures[appliedTextureIndex++]);
    }
    if (appliedTextureIndex >= textures.size()) appliedTextureIndex = 0;
}

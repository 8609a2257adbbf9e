/*
 * Keeps one menu entry's lock flag in step with PlayerPrefs and its two images. A click on a
 * locked entry only requests an ad with OnAdRewarded as callback; that callback sets the flag,
 * saves it and redraws, and a further click then selects the item.
 */
#include "frontend/UIManagers/ItemUnlockByAds.h"

#include "ads/AdsScripts/Ads_Manager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"

REGISTER_COMPONENT(ItemUnlockByAds);

void ItemUnlockByAds::Describe(Schema<ItemUnlockByAds>& s) {
    s.Field("itemID", &ItemUnlockByAds::itemID)
        .Field("actionButton", &ItemUnlockByAds::actionButton)
        .Field("unlockImage", &ItemUnlockByAds::unlockImage)
        .Field("selectImage", &ItemUnlockByAds::selectImage)
        .Field("nextBtn", &ItemUnlockByAds::nextBtn)
        .Field("isUnlocked", &ItemUnlockByAds::isUnlocked)
        .Method("OnAdRewarded", &ItemUnlockByAds::OnAdRewarded);
}

// The state is loaded before it is drawn, and clearing before adding leaves one click binding
// however often the entry is enabled.
void ItemUnlockByAds::OnEnable() {
    LoadState();
    UpdateUI();
    // Only the code-added listeners go: the scene's own bindings stay.
    actionButton->onClick.RemoveAllListeners();
    actionButton->onClick.AddListener({this, &ItemUnlockByAds::OnButtonClick});
}

// A preset flag wins and is written to the store, so the entry stays unlocked even if the preset
// is later removed. Otherwise a missing key reads as 0 and means locked.
void ItemUnlockByAds::LoadState() {
    if (isUnlocked) {
        PlayerPrefs::SetInt(itemID, 1);
        PlayerPrefs::Save();
    } else {
        isUnlocked = PlayerPrefs::GetInt(itemID, 0) == 1;
    }
}

void ItemUnlockByAds::UpdateUI() {
    unlockImage->SetActive(!isUnlocked);
    selectImage->SetActive(isUnlocked);
}

void ItemUnlockByAds::OnButtonClick() {
    if (!isUnlocked) {
        ShowRewardedAdToUnlock();
        return;
    }
    SelectItem();
    nextBtn->SetActive(true);
}

void ItemUnlockByAds::SelectItem() { Debug::Log("Item Selected: " + itemID); }

void ItemUnlockByAds::ShowRewardedAdToUnlock() {
    Ads_Manager::instance->ShowInterstitialVideo({this, &ItemUnlockByAds::OnAdRewarded});
}

void ItemUnlockByAds::OnAdRewarded() {
    isUnlocked = true;
    PlayerPrefs::SetInt(itemID, 1);
    PlayerPrefs::Save();
    UpdateUI();
    Debug::Log("Item Unlocked: " + itemID);
}

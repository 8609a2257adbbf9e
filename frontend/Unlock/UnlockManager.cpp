/*
 * Runs a weapon station that opens for coins or for a number of watched ads. The trigger shows
 * either the unlock or the pick button according to the stored flag; the unlock button opens a
 * panel with the two ways to pay. Both ways set the flag, close the panel and call UpdateUI, which
 * brings up the pick button. The ad count lives in PlayerPrefs under its own key, so progress is
 * read from there each time and not from a member.
 */
#include "frontend/Unlock/UnlockManager.h"

#include <fmt/format.h>

#include "ads/AdsScripts/Ads_Manager.h"
#include "core/EventManager.h"
#include "core/Sounds/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/Coin/coins.h"
#include "frontend/Unlock/Unlocks.h"

REGISTER_COMPONENT(UnlockManager);

void UnlockManager::Describe(Schema<UnlockManager>& s) {
    s.Field("unlockItemKey", &UnlockManager::unlockItemKey)
        .Field("adsWatchedKey", &UnlockManager::adsWatchedKey)
        .Field("weponTyp", &UnlockManager::weponTyp)
        .Field("player", &UnlockManager::player)
        .Field("pickButton", &UnlockManager::pickButton)
        .Field("unlockButton", &UnlockManager::unlockButton)
        .Field("Backbutton", &UnlockManager::Backbutton)
        .Field("unlockPanel", &UnlockManager::unlockPanel)
        .Field("buyWithCoinsBtn", &UnlockManager::buyWithCoinsBtn)
        .Field("unlockWithAdBtn", &UnlockManager::unlockWithAdBtn)
        .Field("adProgressText", &UnlockManager::adProgressText)
        .Field("coinsText", &UnlockManager::coinsText)
        .Field("unlockPrice", &UnlockManager::unlockPrice)
        .Field("totalAdsRequired", &UnlockManager::totalAdsRequired);
    s.Method("OnUnlockButtonClick", &UnlockManager::OnUnlockButtonClick)
        .Method("BuyWithCoins", &UnlockManager::BuyWithCoins)
        .Method("UnlockWithAd", &UnlockManager::UnlockWithAd);
}

bool UnlockManager::IsUnlocked() const { return Unlocks::IsSet(unlockItemKey); }

int UnlockManager::AdCount() const { return PlayerPrefs::GetInt(adsWatchedKey, 0); }

void UnlockManager::Start() {
    unlockPanel->SetActive(false);
    unlockButton->onClick.AddListener({this, &UnlockManager::Unlockbtn});
    Backbutton->onClick.AddListener({this, &UnlockManager::Back});
    buyWithCoinsBtn->onClick.AddListener({this, &UnlockManager::BuyWithCoins});
    unlockWithAdBtn->onClick.AddListener({this, &UnlockManager::UnlockWithAd});
    pickButton->onClick.AddListener({this, &UnlockManager::PickObject});
    // The labels are filled only while the station is locked, since the panel they serve is
    // reached through the unlock button.
    if (!IsUnlocked()) UpdateAdProgressText();
}

// Turns the station toward the player on each update.
void UnlockManager::Update() { transform().LookAt(player->position()); }

void UnlockManager::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) UpdateUI();
}

// Hides both buttons whatever the unlock state; the next entry picks the right one again through
// UpdateUI. An open unlock panel isn't closed here.
void UnlockManager::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    unlockButton->gameObject().SetActive(false);
    pickButton->gameObject().SetActive(false);
}

void UnlockManager::Unlockbtn() {
    unlockPanel->SetActive(true);
    unlockButton->gameObject().SetActive(false);
}

// Bound by name from the scene. Unlike Unlockbtn, it leaves the unlock button showing.
void UnlockManager::OnUnlockButtonClick() { unlockPanel->SetActive(true); }

void UnlockManager::Back() { unlockPanel->SetActive(false); }

void UnlockManager::BuyWithCoins() {
    // A balance equal to the price is enough: at a price of 500, 500 coins buy and 499 only bring
    // up the message.
    if (coins::CoinAmount() < unlockPrice) {
        EventManager::DoFireShowMessage("Not enough coins!");
        return;
    }
    SoundManager::Instance->PlayTriggerSound();
    // The flag goes in first, so the balance's flush carries it: a kill keeps both or neither.
    Unlocks::Set(unlockItemKey);
    EventManager::DoFireDetuctCoin(unlockPrice);
    PlayerPrefs::Save();  // with no coin label listening, the flag is flushed all the same
    unlockPanel->SetActive(false);
    UpdateUI();
}

void UnlockManager::UnlockWithAd() {
    // With 3 ads required, counts 0 to 2 ask for another ad. A stored count already at 3 or more,
    // as when the requirement has been lowered since, unlocks at once with no ad.
    if (AdCount() < totalAdsRequired) {
        Ads_Manager::instance->ShowRewardedVideo({this, &UnlockManager::OnAdWatched});
        return;
    }
    Unlock();
}

// Stores the new count before refreshing the label, which reads it back from the store. With 3
// required, a stored 2 becomes 3, the progress label is hidden and Unlock runs.
void UnlockManager::OnAdWatched() {
    const int count = AdCount() + 1;
    PlayerPrefs::SetInt(adsWatchedKey, count);
    SoundManager::Instance->PlayTriggerSound();
    UpdateAdProgressText();
    if (count >= totalAdsRequired) Unlock();
}

// The flag comes before UpdateUI, which would otherwise show the unlock button again.
void UnlockManager::Unlock() {
    Unlocks::Set(unlockItemKey);
    unlockPanel->SetActive(false);
    UpdateUI();
}

void UnlockManager::UpdateAdProgressText() {
    const int count = AdCount();
    if (count == totalAdsRequired) adProgressText->gameObject().SetActive(false);
    // One ad watched of 3 reads "1/3 ads". The price label is filled here too, so Start needs just
    // this one call.
    adProgressText->text = fmt::format("{}/{} ads", count, totalAdsRequired);
    coinsText->text = fmt::format("{}", unlockPrice);
}

// Exactly one of the two buttons is left showing. After a purchase or the last ad this swaps them
// at once, without a new trigger entry.
void UnlockManager::UpdateUI() {
    const bool unlocked = IsUnlocked();
    pickButton->gameObject().SetActive(unlocked);
    unlockButton->gameObject().SetActive(!unlocked);
}

void UnlockManager::PickObject() {
    EventManager::DoFireChangeWeapon(weponTyp);
    // Hidden only until the next UpdateUI: walking out and back in offers the weapon again.
    pickButton->gameObject().SetActive(false);
}

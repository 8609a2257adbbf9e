/*
 * Runs the character stand around one index, currentIndex, which the browse buttons move and the
 * buy, ad and select handlers act on. ShowCharacter redraws the whole stand from that index and
 * the stored unlock state, so each handler that changes either one calls it afterwards. Unlocks
 * are kept under a key made from the list index, and the chosen index goes to PlayerPrefs before
 * the level load is fired. The index outlives a disable, so the stand reopens on the character
 * last shown.
 */
#include "frontend/UIManagers/CharacterSelection.h"

#include <fmt/format.h>

#include "ads/AdsScripts/Ads_Manager.h"
#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/Coin/coins.h"
#include "frontend/Unlock/Unlocks.h"

REGISTER_COMPONENT(CharacterSelection);

void CharacterSelection::CharacterData::Describe(Schema<CharacterData>& s) {
    s.Field("character", &CharacterData::character)
        .Field("characterTexture", &CharacterData::characterTexture)
        .Field("price", &CharacterData::price);
}

void CharacterSelection::Describe(Schema<CharacterSelection>& s) {
    s.Field("previousBtn", &CharacterSelection::previousBtn)
        .Field("nextBtn", &CharacterSelection::nextBtn)
        .Field("selectBtn", &CharacterSelection::selectBtn)
        .Field("buyBtn", &CharacterSelection::buyBtn)
        .Field("getCharacterByAdsBtn", &CharacterSelection::getCharacterByAdsBtn)
        .Field("BackBtn", &CharacterSelection::BackBtn)
        .Field("lockIcon", &CharacterSelection::lockIcon)
        .Field("pricePanel", &CharacterSelection::pricePanel)
        .Field("text", &CharacterSelection::text)
        .Field("characters", &CharacterSelection::characters)
        .Field("charactermaterial", &CharacterSelection::charactermaterial)
        .Field("Characterposition", &CharacterSelection::Characterposition);
}

// Index 3 gives "Character_3". The list position is the saved identity, so reordering the
// characters moves existing unlocks to other models.
std::string CharacterSelection::CharacterKey(int index) { return fmt::format("Character_{}", index); }

bool CharacterSelection::IsCharacterUnlocked(int index) { return Unlocks::IsSet(CharacterKey(index)); }

// Flushes at once, which suits the ad path, where no balance changes. BuyCharacterWithCoins sets
// the unlock itself instead, since a flush here would store it before the coins are taken.
void CharacterSelection::UnlockCharacter(int index) {
    Unlocks::Set(CharacterKey(index));
    PlayerPrefs::Save();
}

void CharacterSelection::OnEnable() {
    // Comes before ShowCharacter, which reads the unlock state to pick the buttons.
    LoadUnlockData();
    ShowCharacter(currentIndex);
    previousBtn->onClick.AddListener({this, &CharacterSelection::PreviousCharacter});
    nextBtn->onClick.AddListener({this, &CharacterSelection::NextCharacter});
    selectBtn->onClick.AddListener({this, &CharacterSelection::SelectCharacter});
    buyBtn->onClick.AddListener({this, &CharacterSelection::BuyCharacterWithCoins});
    getCharacterByAdsBtn->onClick.AddListener({this, &CharacterSelection::UnlockCharacterWithAds});
    BackBtn->onClick.AddListener({this, &CharacterSelection::Back});
}

// Mirrors OnEnable pair by pair; a listener added there needs its removal here, or a disabled
// stand would still answer clicks. The checks cover buttons that are already gone.
void CharacterSelection::OnDisable() {
    if (previousBtn) previousBtn->onClick.RemoveListener({this, &CharacterSelection::PreviousCharacter});
    if (nextBtn) nextBtn->onClick.RemoveListener({this, &CharacterSelection::NextCharacter});
    if (selectBtn) selectBtn->onClick.RemoveListener({this, &CharacterSelection::SelectCharacter});
    if (buyBtn) buyBtn->onClick.RemoveListener({this, &CharacterSelection::BuyCharacterWithCoins});
    if (getCharacterByAdsBtn)
        getCharacterByAdsBtn->onClick.RemoveListener({this, &CharacterSelection::UnlockCharacterWithAds});
    if (BackBtn) BackBtn->onClick.RemoveListener({this, &CharacterSelection::Back});
}

void CharacterSelection::LoadUnlockData() {
    // Not flushed here: if the write is lost, the next enable finds character 0 locked and makes
    // it again.
    if (!IsCharacterUnlocked(0)) PlayerPrefs::SetInt(CharacterKey(0), 1);
}

void CharacterSelection::OFCharacter() {
    for (const CharacterData& c : characters) c.character->SetActive(false);
}

void CharacterSelection::ShowCharacter(int index) {
    // An empty stand has nothing to show, buy or choose.
    if (characters.empty()) return;
    // Hiding every model first leaves just the new one visible, whichever was shown before. The
    // index is not range-checked below, so callers must pass 0 to size - 1.
    OFCharacter();
    const CharacterData& shown = characters[static_cast<size_t>(index)];
    Transform& model = shown.character->transform();
    model.SetPosition(Characterposition->position());
    model.SetRotation(Characterposition->rotation());
    shown.character->SetActive(true);
    charactermaterial->SetMainTexture(shown.characterTexture);
    // One flag drives both states: locked shows the icon, price, buy and ad buttons, unlocked
    // shows only select. The price text is left stale when unlocked, as its panel is hidden.
    const bool locked = !IsCharacterUnlocked(index);
    lockIcon->SetActive(locked);
    pricePanel->SetActive(locked);
    if (locked) text->text = fmt::format("{}", shown.price);
    buyBtn->gameObject().SetActive(locked);
    getCharacterByAdsBtn->gameObject().SetActive(locked);
    selectBtn->gameObject().SetActive(!locked);
}

void CharacterSelection::NextCharacter() {
    const int n = static_cast<int>(characters.size());
    if (n == 0) return;
    currentIndex = (currentIndex + 1) % n;
    ShowCharacter(currentIndex);
}

void CharacterSelection::PreviousCharacter() {
    const int n = static_cast<int>(characters.size());
    if (n == 0) return;
    // Adding n before the modulo keeps the value from going negative: with 4 characters, index 0
    // gives (0 + 4 - 1) % 4 = 3.
    currentIndex = (currentIndex + n - 1) % n;
    ShowCharacter(currentIndex);
}

void CharacterSelection::BuyCharacterWithCoins() {
    if (characters.empty()) return;
    const int price = characters[static_cast<size_t>(currentIndex)].price;
    // A balance equal to the price is enough: 500 coins buy a character priced 500.
    if (coins::CoinAmount() < price) {
        EventManager::DoFireShowMessage("Not enough coins");
        return;
    }
    // The unlock goes in first, so the balance's flush carries both: a kill keeps both or neither.
    Unlocks::Set(CharacterKey(currentIndex));
    // Subtracts in 64 bits so that int operands cannot overflow; 700 coins at a price of 500 pass
    // 200 to Saturate.
    coins::SetCoinAmount(coins::Saturate(int64_t{coins::CoinAmount()} - price));
    ShowCharacter(currentIndex);
    EventManager::DoFireShowMessage("Character Unlocked");
    Debug::Log(fmt::format("Character bought with coins: {}", currentIndex));
}

void CharacterSelection::UnlockCharacterWithAds() {
    Debug::Log("Ad watched to unlock character.");
    // Nothing is unlocked at this point; OnWatchAds does that when the ad manager calls it back.
    Ads_Manager::instance->ShowRewardedVideo({this, &CharacterSelection::OnWatchAds});
}

void CharacterSelection::OnWatchAds() {
    UnlockCharacter(currentIndex);
    ShowCharacter(currentIndex);
}

// Has no lock check of its own: it relies on ShowCharacter hiding the select button for locked
// characters.
void CharacterSelection::SelectCharacter() {
    if (characters.empty()) return;
    PlayerPrefs::SetInt(kSelectedKey, currentIndex);
    Debug::Log(fmt::format("Character selected: {}", currentIndex));
    EventManager::DoFireStartLoading("GamePlay");
}

void CharacterSelection::Back() { EventManager::DoFireShowPanel(PanelName::Mode, true); }

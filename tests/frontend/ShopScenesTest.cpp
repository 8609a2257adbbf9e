// The bundled menu and level: one coin label each, the level's stations, the menu's stand.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "frontend/Coin/coins.h"
#include "frontend/UIManagers/CharacterSelection.h"
#include "frontend/Unlock/ChangeCharacterTextureButton.h"
#include "frontend/Unlock/UnlockItems.h"
#include "frontend/Unlock/UnlockManager.h"
#include "gameplay/Weapons/weaponManager.h"
#include "gameplay/_Player/PlayerManager.h"
#include "tests/support/EngineFixture.h"

namespace {
class ShopScenes : public EngineTest {
protected:
    // No asset is written in this fixture: the scenes loaded below are the game's own.
    void SetUp() override { StartEngine(true); }
    void Load(const char* scene) {
        ASSERT_TRUE(engine->LoadSceneNow(scene));
        Frame();
    }
    // Looks objects up by name, not by the ids the other fixtures use, and dereferences at once,
    // so the name must exist.
    static GameObject& Named(const char* name) { return *GameObject::Find(name); }
    static void Press(const char* name) { ASSERT_TRUE(Named(name).GetComponent<Button>()->Press()) << name; }
};
}  // namespace

TEST_F(ShopScenes, EachSceneThatShowsTheBalanceHoldsOneCoinLabel) {
    Load("MainMenu");
    EXPECT_EQ(FindObjectsOfType<coins>().size(), 1u);
    // An ASSERT, because the next line indexes the first element.
    ASSERT_EQ(FindObjectsOfType<CharacterSelection>(true).size(), 1u);
    EXPECT_GE(FindObjectsOfType<CharacterSelection>(true)[0]->characters.size(), 3u);
    Load("GamePlay");
    EXPECT_EQ(FindObjectsOfType<coins>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<UnlockManager>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<UnlockItems>().size(), 2u);
    EXPECT_EQ(FindObjectsOfType<ChangeCharacterTextureButton>().size(), 1u);
}

TEST_F(ShopScenes, TheAxeStationSellsTheAxeForCoinsIntoThePlayersHand) {
    Load("Splash");  // the sound service lives on its persistent root
    Load("GamePlay");
    // Standing at the station's own position puts the player inside its trigger; the frames that
    // follow let the station notice and offer its unlock button.
    PlayerManager::instance->transform().SetPosition(Named("AxeStation").transform().position());
    Frame(2);
    Press("AxeUnlockButton");
    Press("AxeBuyButton");
    // A fresh install holds 1000 coins, so 500 left means the axe cost 500.
    EXPECT_EQ(coins::CoinAmount(), 500);
    EXPECT_EQ(PlayerPrefs::GetInt("station.axe"), 1);
    // The pick button can be pressed only once the purchase has gone through, so the order of
    // these presses matters.
    Press("AxePickButton");
    const weaponManager& hands = *FindObjectsOfType<weaponManager>().at(0);
    // The hand weapons are indexed by the enum's value, so list order and enum order must agree;
    // at() throws if the list is too short.
    EXPECT_TRUE(hands.HandWeapons.at(static_cast<size_t>(WeponType::Axe))->activeSelf());
}

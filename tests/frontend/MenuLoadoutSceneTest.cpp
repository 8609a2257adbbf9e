// The bundled menu's loadout panel: its choices reach the level, and an ad-gated entry stays
// unlocked in the next run.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "frontend/UIManagers/ItemUnlockByAds.h"
#include "gameplay/GoToGamePlay.h"
#include "gameplay/_Player/PlayerManager.h"
#include "tests/support/EngineFixture.h"

namespace {
// Nothing is passed to the level directly: the menu's buttons write static fields of GoToGamePlay,
// and the level reads them when it loads.
class MenuLoadoutSceneTest : public EngineTest {
protected:
    void SetUp() override {
        StartEngine(true);
        ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));
        Frame();
    }
    // Static choices survive the engine, so they go back to their defaults for the next test.
    void TearDown() override {
        GoToGamePlay::playerNo = 0;
        GoToGamePlay::weaponType = WeponType::bat;
        GoToGamePlay::type = ItemType::none;
    }
    GameObject& Object(const char* id) { return *engine->FindById(id); }
    void Press(const char* id) { ASSERT_TRUE(Object(id).GetComponent<Button>()->Press()) << id; }
};
}  // namespace

TEST_F(MenuLoadoutSceneTest, TheChosenCharacterWeaponAndAccessoryStartTheLevel) {
    Press("menu.loadout");
    // The reveal shows one character each 32 frames, so the third comes on frame 96 and one frame
    // is spare.
    Frame(3 * 32 + 1);  // the three characters revealed
    // Characters count from 0, so 2 is the third model, the ninja.
    Press("loadout.character.2");
    Press("loadout.weapon.sword");
    Press("loadout.item.cap");
    ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
    // A second for the level to get past its start, when the player selection's preview briefly
    // hides the player.
    Frame(64);
    const char* shown[] = {"player.model.boy", "player.model.girl", "player.model.ninja"};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Object(shown[k]).activeSelf(), k == 2) << shown[k];
    EXPECT_TRUE(Object("player.model.ninja.hand/sword").activeSelf());
    EXPECT_FALSE(Object("player.model.ninja.hand/bat").activeSelf());
    EXPECT_TRUE(Object("player.model.ninja.accessories/cap").activeSelf());
}

TEST_F(MenuLoadoutSceneTest, AnAdUnlockedEntryIsChosenByItsTakeButtonAndStaysUnlocked) {
    Press("menu.loadout");
    Press("loadout.weapon.axe");  // locked: only the ad is asked for
    EXPECT_EQ(GoToGamePlay::weaponType, WeponType::bat);
    EXPECT_FALSE(Object("loadout.weapon.axe.take").activeSelf());
    // Gives the reward directly. The entry's next press then brings up the take button, and only
    // that one sets the weapon.
    Object("loadout.weapon.axe").GetComponent<ItemUnlockByAds>()->OnAdRewarded();
    Press("loadout.weapon.axe");
    Press("loadout.weapon.axe.take");
    EXPECT_EQ(GoToGamePlay::weaponType, WeponType::Axe);

    // The new scene has new entries, so the axe can be unlocked only through what was stored.
    ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));
    Press("menu.loadout");
    EXPECT_TRUE(Object("loadout.weapon.axe.unlocked").activeSelf());
    EXPECT_FALSE(Object("loadout.item.hat.unlocked").activeSelf()) << "each entry has its own key";
}

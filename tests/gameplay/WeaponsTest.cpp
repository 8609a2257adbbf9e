/*
 * Loads a generated scene of weapons, their copies in the world and accessories, then drives it
 * through EventManager, the menu's static choice, the enabler components and a pick-up button. The
 * result read back is which numbered objects are active, written as a string of digits so that one
 * comparison covers a whole list. The counts given to the scene decide which weapon types have an
 * object, and a test can make them too short on purpose.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/ui/Button.h"
#include "gameplay/GoToGamePlay.h"
#include "gameplay/Weapons/ProbesEnabler.h"
#include "gameplay/Weapons/WeaponEnabler.h"
#include "tests/support/EngineFixture.h"

namespace {
// A player with `hands` hand weapons and `copies` world copies, both buttons, one accessory
// per kind (two caps), a weapon switch over the world copies, and a launcher pick-up.
std::string Loadout(int hands, int copies) {
    std::string objects, handIds, copyIds, items, marked;
    for (int i = 0; i < hands; ++i) {
        objects += R"({"id": "hand)" + std::to_string(i) + R"(", "active": false},)";
        // The comma goes before every id but the first, which keeps the list valid JSON.
        handIds += (i ? ", \"hand" : "\"hand") + std::to_string(i) + "\"";
    }
    for (int i = 0; i < copies; ++i) {
        objects += R"({"id": "copy)" + std::to_string(i) + R"(", "components": [{"type": "Weapon", "fields": {"myType": )" +
                   std::to_string(i) + "}}]},";
        copyIds += (i ? ", \"copy" : "\"copy") + std::to_string(i) + "\"";
    }
    // Runs to 10 inclusive, because 10 is the type of the none accessory.
    for (int i = 0; i <= 10; ++i) {
        objects += R"({"id": "item)" + std::to_string(i) + R"(", "active": false, "components": [{"type": "SelectionItem", "fields": {"myType": )" +
                   std::to_string(i) + "}}]},";
        items += (i ? ", \"item" : "\"item") + std::to_string(i) + "\"";
    }
    // Shares type 1 with item1, which gives one kind two objects.
    objects += R"({"id": "cap2", "active": false, "components": [{"type": "SelectionItem", "fields": {"myType": 1}}]},)";
    return R"({"objects": [)" + objects + R"(
        {"id": "attack"}, {"id": "fire", "active": false},
        {"id": "pick", "active": false, "components": [{"type": "Button"}]},
        {"id": "launcher", "transform": {"position": [20, 0, 0]}, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
            {"type": "LouncherPicker", "fields": {"pickBtn": "pick", "wepontype": 9}}]},
        {"id": "body", "tag": "Player", "transform": {"position": [0, 0, 20]},
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
        {"id": "player", "components": [
            {"type": "weaponManager", "fields": {"HandWeapons": [)" + handIds + R"(], "envWeapons": [)" + copyIds + R"(],
                                                 "firebtn": "fire", "attackBtn": "attack"}},
            {"type": "ProbesEnabler", "fields": {"Objects": [)" + items + R"(, "cap2"]}},
            {"type": "WeaponEnabler", "fields": {"Objects": [)" + copyIds + R"(]}}]}]})";
}

class WeaponsTest : public EngineTest {
protected:
    // Nine hand weapons are enough for ten types, since 8 and 9 share hand8.
    void Load(int hands = 9, int copies = 10) {
        StartEngine();
        WriteAsset("scenes/Loadout.json", Loadout(hands, copies));
        ASSERT_TRUE(engine->LoadSceneNow("Loadout"));
        Frame();
    }
    bool On(const std::string& id) const { return engine->FindById(id)->activeSelf(); }
    // Which hand weapons and which world copies are shown, as digit strings ("0", "012345689").
    std::string Shown(const char* prefix, int count) const {
        std::string out;
        for (int i = 0; i < count; ++i)
            if (On(prefix + std::to_string(i))) out += std::to_string(i);
        return out;
    }
    void TearDown() override {
        // Both are statics that outlast the scene; left changed, they would decide what the next
        // test starts with.
        GoToGamePlay::weaponType = WeponType::bat;
        GoToGamePlay::type = ItemType::none;
    }
};

TEST_F(WeaponsTest, EachWeaponShowsItsHandWeaponHidesItsWorldCopyAndPicksItsButton) {
    struct Case { int type; const char* hand; const char* copies; bool fire; };
    const Case cases[] = {
        {0, "0", "123456789", false}, {3, "3", "012456789", false}, {7, "7", "012345689", false},
        {8, "8", "012345679", true},  {9, "8", "012345678", true},
        {10, "", "0123456789", false}, {-1, "", "0123456789", false},  // outside the table: nothing in hand
    };
    Load();
    // The cases run on one scene without a reload, so each later case also shows that the one
    // before it was undone.
    for (const Case& c : cases) {
        EventManager::DoFireChangeWeapon(static_cast<WeponType>(c.type));
        EXPECT_EQ(Shown("hand", 9), c.hand) << c.type;
        EXPECT_EQ(Shown("copy", 10), c.copies) << c.type;
        EXPECT_EQ(On("fire"), c.fire) << c.type;
        EXPECT_EQ(On("attack"), !c.fire) << c.type;
    }
}

TEST_F(WeaponsTest, TheMenusChoiceIsInHandAtTheStart) {
    // Set before the load, because the start of the scene reads it. Axe is type 1, so hand1 shows
    // and copy1 is hidden.
    GoToGamePlay::weaponType = WeponType::Axe;
    Load();
    EXPECT_EQ(Shown("hand", 9), "1");
    EXPECT_EQ(Shown("copy", 10), "023456789");
    EventManager::DoFireChangeWeapon(WeponType::hammer);
    EXPECT_EQ(Shown("copy", 10), "012356789") << "the axe is back in the world";
}

TEST_F(WeaponsTest, HideAllLeavesTheWorldCopiesAsTheyWere) {
    Load();
    EventManager::DoFireChangeWeapon(WeponType::Rocket);
    // Rocket is type 8: its change hid copy8, which stays hidden, as only the hand and the two
    // buttons are cleared here.
    EventManager::DoFireHideWeapon();
    EXPECT_EQ(Shown("hand", 9), "");
    EXPECT_FALSE(On("attack"));
    EXPECT_FALSE(On("fire"));
    EXPECT_EQ(Shown("copy", 10), "012345679");
}

TEST_F(WeaponsTest, AShortListSkipsTheMissingEntryWithOneLineAndAppliesTheRest) {
    // Hands stop at 7 and copies at 8, while Rocket1, type 9, wants hand8 and copy9, so both are
    // missing.
    Load(8, 9);
    // Lines logged during the load must not count among the two expected below.
    Debug::ClearCapture();
    EventManager::DoFireChangeWeapon(WeponType::Rocket1);
    EXPECT_EQ(Shown("hand", 8), "");
    EXPECT_EQ(Shown("copy", 9), "012345678");
    EXPECT_TRUE(On("fire"));
    EXPECT_EQ(Debug::Lines().size(), 2u) << "one line for the hand weapon, one for the world copy";
}

TEST_F(WeaponsTest, AccessoriesOfAKindFollowTogetherAndOthersStay) {
    Load();
    EXPECT_TRUE(On("item10")) << "the menu's none shows what the scene marks as none";
    auto& probes = *engine->FindById("player")->GetComponent<ProbesEnabler>();
    probes.ActiveObj(ItemType::cap);
    EXPECT_TRUE(On("item1"));
    EXPECT_TRUE(On("cap2"));
    // Asking for a kind without objects has to leave item10 on.
    probes.ActiveObj(static_cast<ItemType>(11));  // no object has it
    probes.DeActiveObj(ItemType::cap);
    EXPECT_FALSE(On("item1"));
    EXPECT_FALSE(On("cap2"));
    EXPECT_TRUE(On("item10"));
    auto& weapons = *engine->FindById("player")->GetComponent<WeaponEnabler>();
    weapons.DeActiveObj(WeponType::Spear);
    EXPECT_FALSE(On("copy2"));
    weapons.ActiveObj(WeponType::Spear);
    EXPECT_TRUE(On("copy2"));
}

TEST_F(WeaponsTest, TheLauncherButtonShowsInItsZoneAndEveryClickHandsTheWeaponOver) {
    Load();
    GameObject& body = *engine->FindById("body");
    Button& pick = *engine->FindById("pick")->GetComponent<Button>();
    // Into the launcher's trigger, which spans x 19 to 21; the frame that follows lets the entry
    // be noticed.
    body.transform().SetPosition({20, 0, 0});
    Frame();
    ASSERT_TRUE(On("pick"));
    ASSERT_TRUE(pick.Press());
    EXPECT_FALSE(On("pick"));
    // wepontype is 9, so copy9 leaves the world.
    EXPECT_EQ(Shown("copy", 10), "012345678");
    body.transform().SetPosition({0, 0, 20});
    Frame();
    body.transform().SetPosition({20, 0, 0});
    Frame();
    EXPECT_TRUE(On("pick")) << "entering again shows it again";
    // The button has not been pressed this time, so only leaving the zone can hide it.
    body.transform().SetPosition({0, 0, 20});
    Frame();
    EXPECT_FALSE(On("pick"));
}
}  // namespace

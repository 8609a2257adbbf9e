/*
 * Checks the stations where a player opens an item with an ad and then picks it with a button. The
 * tests load a yard scene, press the pick buttons and call the ad reward handler directly, then
 * read the result from which objects are active, which textures the materials carry and what is
 * stored in the preferences. Accessory stations show and hide items on the player by kind, while
 * the skin station hands out textures in turn.
 */
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "frontend/Unlock/ChangeCharacterTextureButton.h"
#include "frontend/Unlock/UnlockItems.h"
#include "tests/support/EngineFixture.h"

namespace {
// Two accessory stations (cap on; bag off), a free weapon station and a skin station with two
// materials and three textures; each pick button also carries a binding made in the scene.
constexpr const char* kYard = R"({"objects": [
    {"id": "sound.trigger", "components": [{"type": "AudioSource", "fields": {"clip": "coin"}}]},
    {"id": "sound", "components": [{"type": "SoundManager", "fields": {"reachDestination": "sound.trigger"}}]},
    {"id": "player", "tag": "Player", "components": [{"type": "BoxCollider"}, {"type": "ProbesEnabler",
        "fields": {"Objects": ["bag", "cap"]}}]},
    {"id": "bag", "parent": "player", "components": [{"type": "SelectionItem", "fields": {"myType": 0}}]},
    {"id": "cap", "parent": "player", "active": false, "components": [{"type": "SelectionItem", "fields": {"myType": 1}}]},
    {"id": "pressed", "active": false},
    {"id": "capPick", "components": [{"type": "Button"}]}, {"id": "capVideo"},
    {"id": "capStation", "components": [{"type": "UnlockItems", "fields": {"unlockItemKey": "cap",
        "ActiveObjects": 1, "InActiveObjects": 10, "pickButton": "capPick", "videoIcon": "capVideo", "probesEnabler": "player"}}]},
    {"id": "bagPick", "components": [{"type": "Button"}]}, {"id": "bagVideo"},
    {"id": "bagStation", "components": [{"type": "UnlockItems", "fields": {"unlockItemKey": "bag", "IsUnlocked": true,
        "ActiveObjects": 10, "InActiveObjects": 0, "pickButton": "bagPick", "videoIcon": "bagVideo", "probesEnabler": "player"}}]},
    {"id": "skinPick", "active": false, "components": [{"type": "Button", "fields": {"onClick": [{"target": "pressed",
        "method": "SetActive", "argument": true}]}}]},
    {"id": "skinVideo"},
    {"id": "skin", "transform": {"position": [0, 0, 5]}, "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 2, 3]}},
        {"type": "ChangeCharacterTextureButton", "fields": {"unlockItemKey": "skin", "pickButton": "skinPick",
        "videoIcon": "skinVideo", "materials": ["Body", "Legs"], "textures": ["T0", "T1", "T2"]}}]}]})";

class AdStations : public EngineTest {
protected:
    // The scene refers to its clip, textures and materials by name, so each of those needs an
    // entry in these asset files. The scene file must be written before it is loaded by name.
    void SetUp() override {
        WriteAsset("audioclips.json", R"({"coin": {"length": 0.5}})");
        WriteAsset("textures.json", R"({"T0": {}, "T1": {}, "T2": {}})");
        WriteAsset("materials.json", R"({"Body": {}, "Legs": {}})");
        StartEngine();
        WriteAsset("scenes/Yard.json", kYard);
        ASSERT_TRUE(engine->LoadSceneNow("Yard"));
        // One frame lets the stations start, which is when the free one hides its video icon.
        Frame();
    }
    // Dereferences the lookup unchecked, so the id must exist in the loaded scene.
    GameObject& Object(const char* id) { return *engine->FindById(id); }
    // A failed ASSERT leaves only this helper and not the test that called it, so the id is
    // printed to show which press was refused.
    void Press(const char* id) { ASSERT_TRUE(Object(id).GetComponent<Button>()->Press()) << id; }
    // Lists the bag first whatever the order of the picks: "bagcap" when both are shown, and an
    // empty string when neither is.
    std::string Worn() {
        return std::string(Object("bag").activeSelf() ? "bag" : "") + (Object("cap").activeSelf() ? "cap" : "");
    }
    // The textures on the two materials, "-" where none.
    std::string Skins() {
        // Body comes first and Legs second, so "T2T1" means T2 on Body and T1 on Legs.
        std::string s;
        for (const char* name : {"Body", "Legs"}) {
            Texture* t = engine->GetAssets().Get<Material>(name)->mainTexture();
            s += t ? t->name : "-";
        }
        return s;
    }
};
}  // namespace

TEST_F(AdStations, AnAccessoryStationOpensWithOneAdAndSwitchesOnlyTheKindsItNames) {
    EXPECT_TRUE(Object("capVideo").activeSelf());
    Press("capPick");  // locked: it asks for an ad, and with no ad manager nothing is unlocked
    EXPECT_EQ(Worn(), "bag");
    EXPECT_NE(PlayerPrefs::GetInt("cap"), 1);
    // Stands in for a finished ad by calling the reward handler directly. That one call opens the
    // station, hides its video icon and stores 1 under its key.
    Object("capStation").GetComponent<UnlockItems>()->OnAdWatched();
    EXPECT_FALSE(Object("capVideo").activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("cap"), 1);
    // This station shows kind 1, the cap, and hides kind 10. No item in the scene has kind 10, so
    // the bag stays on.
    Press("capPick");
    EXPECT_EQ(Worn(), "bagcap") << "cap shown, nothing hidden";
    EXPECT_FALSE(Object("bagVideo").activeSelf()) << "a free station is open from its start";
    // The reverse case: this station hides kind 0, the bag, and the kind 10 it shows matches
    // nothing.
    Press("bagPick");
    EXPECT_EQ(Worn(), "cap") << "bag hidden, nothing shown";
}

TEST_F(AdStations, ASkinStationGivesTheNextTexturesOnEachPick) {
    // Puts the player at the centre of the skin station's trigger box. The frame after it lets the
    // overlap take effect, which brings up the pick button that the scene keeps inactive.
    engine->FindById("player")->transform().SetPosition({0, 0, 5});
    Frame();
    EXPECT_TRUE(Object("skinPick").activeSelf());
    EXPECT_TRUE(Object("skinVideo").activeSelf());
    Object("skin").GetComponent<ChangeCharacterTextureButton>()->OnAdWatched();
    EXPECT_FALSE(Object("skinVideo").activeSelf());
    // Three textures do not divide evenly over two materials. The first pick uses T0 and T1; the
    // second has only T2 left, which goes to Body while Legs still shows T1; the third starts over
    // at T0.
    for (const char* skins : {"T0T1", "T2T1", "T0T1"}) {
        Press("skinPick");
        EXPECT_EQ(Skins(), skins);
    }
    // The object starts inactive, and the binding written in the scene is what activates it.
    // Seeing it active proves that the station's own listeners did not replace that binding.
    EXPECT_TRUE(Object("pressed").activeSelf()) << "the scene's own binding stays through the rebinding";
}

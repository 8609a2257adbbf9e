/*
 * Checks the pieces of a loadout menu in a small scene: the timed reveal, the weapon, item and
 * character choosers, and the entries unlocked by an ad. The choosers write static fields of
 * GoToGamePlay, which TearDown sets back. An ad-gated entry keeps its unlocked flag in PlayerPrefs
 * and reads it when it is enabled, so the tests prepare the store first and then switch the entry
 * on. No ad manager exists, so a reward is given by calling its handler.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "frontend/UIManagers/EnableObjectsSequence.h"
#include "frontend/UIManagers/ItemUnlockByAds.h"
#include "frontend/UIManagers/SelectItem.h"
#include "frontend/UIManagers/SelectWepon.h"
#include "gameplay/GoToGamePlay.h"
#include "tests/support/EngineFixture.h"

namespace {
// Two ad-gated entries; "shared" is left at the default key, as an entry of the scene may be.
constexpr const char* kScene = R"({"objects": [
    {"id": "reveal", "components": [{"type": "EnableObjectsSequence", "fields": {"objectsToEnable": ["a", "b", "c"]}}]},
    {"id": "a"}, {"id": "b"}, {"id": "c"},
    {"id": "axe", "components": [{"type": "SelectWepon", "fields": {"myType": 1}}]},
    {"id": "hammer", "components": [{"type": "SelectWepon", "fields": {"myType": 4}}]},
    {"id": "cap", "components": [{"type": "SelectItem", "fields": {"myType": 1}}]},
    {"id": "next", "active": false},
    {"id": "entry", "active": false, "components": [{"type": "Button", "fields": {"onClick": [
        {"target": "bound", "method": "SetActive", "argument": true}]}},
        {"type": "ItemUnlockByAds", "fields": {"actionButton": "entry", "unlockImage": "entry.lock",
        "selectImage": "entry.select", "nextBtn": "next"}}]},
    {"id": "entry.lock", "parent": "entry"}, {"id": "entry.select", "parent": "entry"},
    {"id": "bound", "active": false}]})";

class LoadoutChoosersTest : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("scenes/Menu.json", kScene);
        ASSERT_TRUE(engine->LoadSceneNow("Menu"));
        Debug::ClearCapture();
    }
    // The choices are static and would outlive the engine; the chooser test expects to begin with
    // the bat and no item.
    void TearDown() override {
        GoToGamePlay::playerNo = 0;
        GoToGamePlay::weaponType = WeponType::bat;
        GoToGamePlay::type = ItemType::none;
    }
    GameObject& Object(const char* id) { return *engine->FindById(id); }
    bool Active(const char* id) { return Object(id).activeSelf(); }
    ItemUnlockByAds& Entry() { return *Object("entry").GetComponent<ItemUnlockByAds>(); }
    // Opens a second store on the same file, so it sees what has reached the disk and not what
    // PlayerPrefs holds in memory. A missing key gives nullopt, which keeps it apart from a stored
    // 0.
    std::optional<int> Flushed(const std::string& key) {
        KeyValueStore onDisk(StoreFile(dataDir));
        if (!onDisk.HasKey(key)) return std::nullopt;
        return onDisk.GetInt(key);
    }
};
}  // namespace

TEST_F(LoadoutChoosersTest, TheRevealShowsOneObjectEachDelayAndStartsOverFromHiddenOnEachEnable) {
    for (int run = 0; run < 2; ++run) {
        EXPECT_FALSE(Active("a") || Active("b") || Active("c")) << run;
        // The delay is half a second, 32 frames: after 31 nothing shows, "a" comes on the 32nd,
        // "b" on the 64th and "c" on the 96th.
        Frame(31);
        EXPECT_FALSE(Active("a")) << run;
        Frame();
        EXPECT_TRUE(Active("a")) << run;
        EXPECT_FALSE(Active("b")) << run;
        Frame(32);
        EXPECT_TRUE(Active("b")) << run;
        EXPECT_FALSE(Active("c")) << run;
        Frame(32);
        EXPECT_TRUE(Active("c")) << run;
        // Disabling and enabling begins the second round, which must hide all three again at once,
        // before any frame runs.
        Object("reveal").SetActive(false);
        Object("reveal").SetActive(true);
    }
}

TEST_F(LoadoutChoosersTest, TheChoosersLeaveOnlyTheLastChoiceForTheLevel) {
    EXPECT_EQ(GoToGamePlay::weaponType, WeponType::bat);
    EXPECT_EQ(GoToGamePlay::type, ItemType::none);
    // The hammer is chosen first only to be replaced: the axe picked after it must be the one that
    // remains.
    Object("hammer").GetComponent<SelectWepon>()->ChangeWepon();
    Object("axe").GetComponent<SelectWepon>()->ChangeWepon();
    Object("cap").GetComponent<SelectItem>()->ChangeWepon();
    Object("reveal").GetComponent<EnableObjectsSequence>()->CurrentPlayer(2);
    EXPECT_EQ(GoToGamePlay::weaponType, WeponType::Axe);
    EXPECT_EQ(GoToGamePlay::type, ItemType::cap);
    EXPECT_EQ(GoToGamePlay::playerNo, 2);
}

TEST_F(LoadoutChoosersTest, AnEnabledEntryReadsItsFlagOrStoresAPresetOne) {
    // The preset flag, the stored value if there is one, the expected state, and the value the
    // disk must hold. Only a stored 1 unlocks; 0, 2 and a missing key leave the entry locked. A
    // preset entry is unlocked even over a stored 0 and writes 1. An empty last field means the
    // disk is not checked.
    struct Case { bool preset; std::optional<int> stored; bool unlocked; std::optional<int> flushed; };
    for (Case c : {Case{false, std::nullopt, false, std::nullopt}, {false, 0, false, std::nullopt},
                   {false, 2, false, std::nullopt}, {false, 1, true, std::nullopt}, {true, std::nullopt, true, 1},
                   {true, 0, true, 1}}) {
        // The deletion is saved too, so that no 1 from an earlier case is left on the disk for
        // Flushed to find.
        PlayerPrefs::DeleteKey("item_1");
        PlayerPrefs::Save();
        if (c.stored) PlayerPrefs::SetInt("item_1", *c.stored);
        // Set while the entry is still inactive, because enabling is the moment at which it looks
        // at the flag and the store.
        Entry().isUnlocked = c.preset;
        Object("entry").SetActive(true);
        const std::string what = std::to_string(c.preset) + "/" + std::to_string(c.stored.value_or(-1));
        EXPECT_EQ(Entry().isUnlocked, c.unlocked) << what;
        EXPECT_EQ(Active("entry.lock"), !c.unlocked) << what;
        EXPECT_EQ(Active("entry.select"), c.unlocked) << what;
        if (c.flushed) {
            EXPECT_EQ(Flushed("item_1"), c.flushed) << what;
        }
        Object("entry").SetActive(false);
    }
}

TEST_F(LoadoutChoosersTest, ALockedEntryOnlyAsksForTheAdAndAnUnlockedOneIsChosen) {
    Object("entry").SetActive(true);
    Object("entry").GetComponent<Button>()->Press();  // no ad manager: the ask fails in its guard
    EXPECT_FALSE(Debug::Contains("Item Selected: "));
    EXPECT_FALSE(Active("next"));
    EXPECT_TRUE(Active("bound")) << "the scene's own binding stays";

    // Stands for a watched ad. The unlock has to be on the disk at once and the two images
    // swapped, with no frame in between.
    Entry().OnAdRewarded();
    EXPECT_TRUE(Debug::Contains("Item Unlocked: item_1"));
    EXPECT_EQ(Flushed("item_1"), 1);
    EXPECT_FALSE(Active("entry.lock"));
    EXPECT_TRUE(Active("entry.select"));

    // If enabling added a handler without dropping the old one, the single press below would log
    // the selection twice. The capture is cleared first and the lines are compared whole, so the
    // count is that of this press.
    Object("entry").SetActive(false);
    Object("entry").SetActive(true);  // rebinds: still one click handler
    Debug::ClearCapture();
    Object("entry").GetComponent<Button>()->Press();
    int selected = 0;
    for (const LogLine& l : Debug::Lines()) selected += l.text == "Item Selected: item_1";
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(Active("next"));
}

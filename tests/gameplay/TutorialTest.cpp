/*
 * Walks a player through the tutorial and through cut-scene triggers, with a stored flag deciding
 * what runs. Tutorial steps are asked for by number, from a trigger, the inventory button or
 * straight through EventManager; a step shows its text in the panel, and pressing OK closes the
 * panel and does the step's part. The cut-scene tests use a scene of two triggers and read the
 * flag as it stands on disk. In both, the store has to be set up before the scene loads.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/EventManager.h"
#include "engine/render/Camera.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "gameplay/Tutorial/TutorialManager.h"
#include "tests/gameplay/LevelSceneFixture.h"

namespace {
// The tutorial with its panel, guides and cut-scene; a trigger asking for step 0; the
// inventory button with its hand, asking for step 3.
const std::string kTutorialScene = R"({"objects": [
    {"id": "panel", "active": false},
    {"id": "label", "parent": "panel", "components": [{"type": "Text"}]},
    {"id": "ok", "parent": "panel", "components": [{"type": "Button"}]},
    {"id": "seedPath", "active": false}, {"id": "gardenPath", "active": false}, {"id": "shopPath", "active": false},
    {"id": "groundPointer", "active": false}, {"id": "adBreak", "active": false},
    {"id": "hero"}, {"id": "controls", "components": [{"type": "Canvas"}]}, {"id": "heroCam"},
    {"id": "film", "active": false},
    {"id": "tutorial", "components": [{"type": "TutorialManager", "fields": {"instructionPanel": "panel",
        "instructionText": "label", "okButton": "ok", "pathToSeedShop": "seedPath", "pathToGarden": "gardenPath",
        "pathToShop": "shopPath", "pointerToGround": "groundPointer", "AdsBraker": "adBreak", "player": "hero",
        "playerUI": "controls", "playercamera": "heroCam", "cutScene": "film", "cutSceneTime": 2}}]},
    {"id": "hand", "active": false},
    {"id": "inventory", "components": [{"type": "Button"},
        {"type": "InventoryBtnDemo", "fields": {"nextpath": 3, "mybutton": "inventory", "handimage": "hand"}}]},
    {"id": "sounds", "components": [{"type": "SoundManager"}]},
    {"id": "gate", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
        {"type": "TutorialTrigger", "fields": {"nextPath": 0}}]},
    {"id": "player", "tag": "Player", "transform": {"position": [10, 0, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]}]})";

class Tutorial : public LevelSceneTest {
protected:
    // Nothing stored and a stored 0 are different cases, so the store is emptied first and the
    // flag written only when one is given.
    void Start(std::optional<int> stored) {
        PlayerPrefs::DeleteAll();
        if (stored) PlayerPrefs::SetInt("tutorial", *stored);
        Load(kTutorialScene);
    }
    std::string Text() { return Get<::Text>("label").text; }
    // A failed ASSERT leaves only this helper; the calling test runs on to its next checks.
    void Ok() { ASSERT_TRUE(Get<Button>("ok").Press()); }
};
}  // namespace

TEST_F(Tutorial, AFreshStoreCountsAsDoneTheLevelOnlyLetsTheAdBreakIn) {
    Start(std::nullopt);
    EXPECT_FALSE(Active("panel"));
    EXPECT_TRUE(Active("adBreak"));
    EXPECT_FALSE(Active("tutorial"));
    EventManager::DoFireShowNextPath(0);  // unsubscribed with its object
    EXPECT_FALSE(Active("panel"));
}

TEST_F(Tutorial, NotDoneEachStepShowsItsTextOnceAndItsOkDoesItsPart) {
    Start(0);
    EXPECT_TRUE(Active("panel"));
    EXPECT_EQ(Text(), "Go to the Seed Shop and purchase seed!");
    EXPECT_FALSE(Active("adBreak"));
    Ok();
    EXPECT_FALSE(Active("panel"));
    EXPECT_TRUE(Active("seedPath"));

    Move("player", {0, 0, 0});  // the trigger asks for step 0
    EXPECT_EQ(Text(), "Now go to the Garden!");
    Ok();
    EXPECT_TRUE(Active("gardenPath"));
    EXPECT_FALSE(Active("seedPath"));
    // Leaving and entering asks for the step again, and the closed panel shows that it is not
    // repeated.
    Move("player", {10, 0, 0});
    Move("player", {0, 0, 0});  // step 0 again: nothing
    EXPECT_FALSE(Active("panel"));

    EventManager::DoFireShowNextPath(2);
    EXPECT_EQ(Text(), "Tap on seed button above to select seed!");
    EXPECT_FALSE(Active("gardenPath"));
    Ok();
    EXPECT_TRUE(Active("hand"));  // the stored flag is exactly 0
    // The button's nextpath is 3, so one press both hides the hand and brings up step 3.
    ASSERT_TRUE(Get<Button>("inventory").Press());
    EXPECT_FALSE(Active("hand"));
    EXPECT_EQ(Text(), "Tap on ground to dig the seed!");
    Ok();
    EXPECT_TRUE(Active("groundPointer"));

    EventManager::DoFireShowNextPath(6);
    EXPECT_EQ(Text(), "follow path to shop and sell items!");
    Ok();
    EXPECT_TRUE(Active("shopPath"));
    EventManager::DoFireShowNextPath(9);  // out of the table: the text stays, the panel shows
    EXPECT_TRUE(Active("panel"));
    EXPECT_EQ(Text(), "follow path to shop and sell items!");
    EventManager::DoFireShowNextPath(7);
    EXPECT_EQ(Text(), "now you are fully redy go enjoy playing!");
}

TEST_F(Tutorial, AStoredTwoRunsTheTutorialWithoutTheHand) {
    Start(2);
    EXPECT_TRUE(Active("panel"));
    // Step 2 is the one whose OK shows the hand when the flag is 0; with 2 stored the hand stays
    // away.
    EventManager::DoFireShowNextPath(2);
    Ok();
    EXPECT_FALSE(Active("hand"));
}

TEST_F(Tutorial, StepFoursCutSceneStartsOnRealTimeWhilePausedThenWaitsForTheGame) {
    Start(0);
    EventManager::DoFireShowNextPath(4);
    EXPECT_EQ(Text(), "Your plant is now growing wait for some time!");
    Ok();
    // Stopping game time right after OK tells two waits apart: about three real seconds before the
    // film (not at 2.9, running at 3.1), then the 2 game seconds of cutSceneTime.
    Time::timeScale = 0;
    Seconds(2.9);
    EXPECT_FALSE(Active("film"));
    Seconds(0.2);
    EXPECT_TRUE(Active("film"));
    EXPECT_FALSE(Active("hero"));
    EXPECT_FALSE(Get<Canvas>("controls").enabled());
    EXPECT_FALSE(Active("heroCam"));
    Seconds(5);  // its own wait is on game time
    EXPECT_TRUE(Active("film"));
    Time::timeScale = 1;
    Seconds(2.1);
    EXPECT_FALSE(Active("film"));
    EXPECT_TRUE(Active("hero"));
    EXPECT_TRUE(Get<Canvas>("controls").enabled());
}

TEST_F(Tutorial, TheDelayedCutSceneDiesWithTheTutorial) {
    Start(0);
    EventManager::DoFireShowNextPath(4);
    Ok();
    // The film is still waiting to start here; 3.5 s goes past the three-second mark, when it
    // would have shown.
    Destroy(Object("tutorial"));
    Seconds(3.5);
    EXPECT_FALSE(Active("film"));
}

namespace {
// Two cut-scene triggers side by side, each with its film and an after-object.
std::string CutScenes(const std::string& keyA, const std::string& keyB) {
    // Gives three objects and a trailing comma, so another object has to follow the last call.
    auto trigger = [](const std::string& id, float x, const std::string& key) {
        return R"({"id": "film)" + id + R"(", "active": false}, {"id": "after)" + id + R"("},
            {"id": "cut)" + id + R"(", "transform": {"position": [)" + std::to_string(x) + R"(, 0, 0]}, "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
                {"type": "cutSceneCollider", "fields": {"cutScene": "film)" + id + R"(", "ActiveObjAfterCutScene": ["after)" +
               id + R"("], "CutSceneTime": 1, "maninCamera": "cam", "col": "cut)" + id + R"(")" +
               (key.empty() ? "" : R"(, "cutScenePrefs": ")" + key + R"(")") + "}}]},";
    };
    return R"({"objects": [{"id": "cam", "components": [{"type": "Camera"}]},)" + trigger("A", 0, keyA) +
           trigger("B", 20, keyB) + R"(
        {"id": "guard", "transform": {"position": [-10, 0, 0]}, "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]},
        {"id": "player", "tag": "Player", "transform": {"position": [10, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}]}]})";
}

class CutScene : public LevelSceneTest {
protected:
    // Opens the store file a second time instead of asking PlayerPrefs, so a value held only in
    // memory does not count.
    std::optional<int> Flushed(const std::string& key) {
        KeyValueStore onDisk(StoreFile(dataDir));
        if (!onDisk.HasKey(key)) return std::nullopt;
        return onDisk.GetInt(key);
    }
};
}  // namespace

TEST_F(CutScene, OnlyThePlayerPlaysItOnceItsKeyIsFlushedAndLaterLoadsOnlyOpenTheWay) {
    PlayerPrefs::DeleteAll();
    Load(CutScenes("", "own"));
    Move("guard", {0, 0, 0});
    EXPECT_FALSE(Active("filmA"));
    // The guard still stands at the origin; 0.5 along z puts the two half-unit boxes side by side,
    // with the player well inside the trigger.
    Move("player", {0, 0, 0.5f});
    EXPECT_TRUE(Active("filmA"));
    EXPECT_FALSE(Active("afterA"));
    EXPECT_FALSE(Get<Camera>("cam").enabled());
    EXPECT_EQ(Flushed("cutScene"), 1);
    Seconds(1.1);
    EXPECT_FALSE(Active("filmA"));
    EXPECT_TRUE(Active("afterA"));
    EXPECT_TRUE(Get<Camera>("cam").enabled());

    Load(CutScenes("", "own"));  // after a death's reload
    // Hidden by hand, so that its return below is the trigger's doing.
    Object("afterA").SetActive(false);
    Move("guard", {0, 0, 0});
    EXPECT_TRUE(Active("afterA"));  // anyone opens the way now
    Move("player", {0, 0, 0.5f});
    EXPECT_FALSE(Active("filmA"));
}

TEST_F(CutScene, TriggersWithTheDefaultKeyShareOneFlagOnesWithTheirOwnPlayOnTheirOwn) {
    for (bool own : {false, true}) {
        PlayerPrefs::DeleteAll();
        Load(CutScenes("", own ? "second" : ""));
        Move("player", {0, 0, 0});
        // A's film lasts 1 s, so it is over before the player goes on to B.
        Seconds(1.1);
        Move("player", {20, 0, 0});
        // With a shared key the visit to A has already set the flag, so B shows no film; with a
        // key of its own B plays.
        EXPECT_EQ(Active("filmB"), own) << own;
    }
}

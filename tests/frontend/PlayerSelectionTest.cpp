/*
 * Runs the player selection screen in a small generated level and checks what it shows, stores and
 * hands on to the rest of the game. Scene builds the level text, Load writes and loads it, and the
 * tests then advance whole frames or call the selection's methods directly. Results are read back
 * from object activity, the audio journal, captured log lines and the preference file on disk. The
 * opening preview gives each player 20 frames, so a test that wants a settled screen first lets
 * its 60 frames pass.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioJournal.h"
#include "engine/input/InputHolder.h"
#include "engine/input/MobileControlsSwitch.h"
#include "engine/input/OnScreenControls.h"
#include "engine/input/PlayerInput.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "frontend/UIManagers/PlayerSelection.h"
#include "gameplay/Camera/CameraFollow.h"
#include "gameplay/GoToGamePlay.h"
#include "gameplay/_Enemy/EnemyAI.h"
#include "tests/support/EngineFixture.h"

namespace {
// Three players with a camera point and an extra each, two guards, and the level's camera,
// start and controls switched off so that only the selection acts.
std::string Scene(int players = 3) {
    // Each player's chunk of objects ends in a comma because the fixed objects follow it, while
    // the two lists put a comma before each entry except the first. With zero players the three
    // strings stay empty and the result is still valid JSON.
    std::string objects, list, points;
    for (int k = 0; k < players; ++k) {
        // Player k stands at x = 10 * k, so player 1 is at (10, 0, 0). Doubled braces come out of
        // fmt as single ones.
        objects += fmt::format(R"({{"id": "p{0}", "transform": {{"position": [{1}, 0, 0]}},
            "components": [{{"type": "InputHolder"}}, {{"type": "PlayerInput"}}]}},
            {{"id": "p{0}.cam", "parent": "p{0}"}}, {{"id": "extra{0}"}},)", k, 10 * k);
        list += fmt::format(R"({0}{{"playerModel": "p{1}", "PlayerInput": "p{1}", "Input": "p{1}", "extras": ["extra{1}"]}})",
                            k ? ", " : "", k);
        points += fmt::format(R"({0}"p{1}.cam")", k ? ", " : "", k);
    }
    // The object "controls" carries both control components, which is why two fields of the
    // selection name it.
    return fmt::format(R"({{"objects": [{}
    {{"id": "guard.1", "components": [{{"type": "BoxCollider"}}, {{"type": "EnemyAI", "enabled": false,
        "fields": {{"weaponCollider": "guard.1"}}}}]}},
    {{"id": "guard.2", "components": [{{"type": "BoxCollider"}}, {{"type": "EnemyAI", "enabled": false,
        "fields": {{"weaponCollider": "guard.2"}}}}]}},
    {{"id": "camera", "components": [{{"type": "CameraFollow", "enabled": false}}]}},
    {{"id": "start", "components": [{{"type": "GoToGamePlay", "enabled": false}}]}},
    {{"id": "controls", "components": [{{"type": "OnScreenControls"}}, {{"type": "MobileControlsSwitch", "enabled": false}}]}},
    {{"id": "unlock", "components": [{{"type": "Button"}}]}},
    {{"id": "select", "components": [{{"type": "Button"}}]}},
    {{"id": "click", "components": [{{"type": "AudioSource", "fields": {{"clip": "click", "playOnAwake": false}}}}]}},
    {{"id": "sel", "components": [{{"type": "PlayerSelection", "fields": {{"players": [{}], "playerpos": [{}],
        "unlockButton": "unlock", "selectButton": "select", "cam": "camera", "mainScript": "start",
        "playerinput": "controls", "onScreenControls": "controls", "enimies": ["guard.1", "guard.2"],
        "clickSound": "click"}}}}]}}]}})",
                       objects, list, points);
}

class PlayerSelectionTest : public EngineTest {
protected:
    // The clip table is written before the engine starts, so that the scene's "click" has an entry
    // to refer to.
    void SetUp() override {
        WriteAsset("audioclips.json", R"({"click": {"length": 0.1}})");
        StartEngine();
    }
    // Overwrites the level file on each call, so one test can load it repeatedly on the same
    // engine. A failed ASSERT here leaves only this method, not the calling test.
    void Load(int players = 3) {
        WriteAsset("scenes/Level.json", Scene(players));
        ASSERT_TRUE(engine->LoadSceneNow("Level")) << engine->LastLoadError();
    }
    // The id must exist in the loaded scene, since the lookup's result is dereferenced at once.
    GameObject& Object(const std::string& id) { return *engine->FindById(id); }
    bool Active(const std::string& id) { return Object(id).activeSelf(); }
    PlayerSelection& Selection() { return *Object("sel").GetComponent<PlayerSelection>(); }
    // The one player shown, with its extra; -1 when that is not exactly one.
    int Shown() {
        int shown = -1, count = 0;
        // Asks for p0 to p2 by id, so it needs the scene with three players.
        for (int k = 0; k < 3; ++k)
            if (Active(fmt::format("p{}", k))) {
                shown = k;
                ++count;
                EXPECT_TRUE(Active(fmt::format("extra{}", k)));
            }
        return count == 1 ? shown : -1;
    }
    // Counts each journaled sound; the click is the only audio source in this scene.
    static size_t Clicks() { return AudioJournal::ClipNames().size(); }
    // Opens the store file a second time, so it sees what has reached the disk and not values
    // still held in memory. A missing key gives nullopt, which stays distinct from a stored 0.
    std::optional<int> Flushed(const std::string& key) {
        KeyValueStore onDisk(StoreFile(dataDir));
        if (!onDisk.HasKey(key)) return std::nullopt;
        return onDisk.GetInt(key);
    }
};
}  // namespace

TEST_F(PlayerSelectionTest, AFreshInstallUnlocksTheFirstAndPreviewsEveryPlayerOnceBackToIt) {
    Load();
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerUnlocked_0"), 1);
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(Active("select"));
    EXPECT_FALSE(Active("unlock"));
    // The frames count from the previous row, so the preview changes on frames 20, 40 and 60, with
    // one click for each change. Player 0 returns on frame 60 with the third click, and the last
    // 128 frames show that no second round begins.
    struct Step { int frames; int shown; size_t clicks; bool locked; };
    for (Step s : {Step{19, 0, 0, false}, {1, 1, 1, true}, {19, 1, 1, true}, {1, 2, 2, true}, {19, 2, 2, true},
                   {1, 0, 3, false}, {128, 0, 3, false}}) {
        Frame(s.frames);
        EXPECT_EQ(Shown(), s.shown) << s.frames;
        EXPECT_EQ(Clicks(), s.clicks) << s.frames;
        EXPECT_EQ(Active("unlock"), s.locked) << s.frames;
        EXPECT_EQ(Active("select"), !s.locked) << s.frames;
    }
    // The list wraps at both ends: back from 0 gives 2, and forward from 2 gives 0.
    Selection().PreviousPlayer();
    EXPECT_EQ(Shown(), 2);
    Selection().NextPlayer();
    EXPECT_EQ(Shown(), 0);
}

TEST_F(PlayerSelectionTest, TheStoredStartingPlayerOutsideTheListReadsAsTheFirst) {
    struct Case { int stored; int shown; bool warned; };
    // 3 is the first index past the three players, 7 lies further out and -1 below the list. Those
    // fall back to 0 with a warning, while 0 and 2 are taken as stored.
    for (Case c : {Case{0, 0, false}, {2, 2, false}, {3, 0, true}, {7, 0, true}, {-1, 0, true}}) {
        // The preference has to be set before Load, because the selection reads it while starting.
        // Clearing the capture keeps a warning from the previous case out of this one.
        PlayerPrefs::SetInt("SelectedPlayer", c.stored);
        Debug::ClearCapture();
        Load();
        EXPECT_EQ(Selection().current(), c.stored == 2 ? 2 : 0) << c.stored;
        EXPECT_EQ(Shown(), c.shown) << c.stored;
        EXPECT_EQ(Debug::Contains("PlayerSelection: SelectedPlayer"), c.warned) << c.stored;
    }
}

TEST_F(PlayerSelectionTest, ARewardUnlocksTheCurrentPlayerForGood) {
    Load();
    // The twentieth frame brings up player 1, who is still locked.
    Frame(20);
    ASSERT_EQ(Shown(), 1);
    Selection().GiveReward();
    // The engine has not quit yet, so the value can be on disk only if the reward itself flushed
    // the store.
    EXPECT_EQ(Flushed("PlayerUnlocked_1"), 1);
    EXPECT_FALSE(Active("unlock"));
    EXPECT_TRUE(Active("select"));
}

TEST_F(PlayerSelectionTest, APickPointsTheCameraStartControlsAndEveryListedGuardAtThePlayer) {
    Load();
    // 64 frames outlast the preview, which ends on player 0; NextPlayer then moves to player 1.
    Frame(64);
    Selection().NextPlayer();
    Selection().SelectPlayer();
    Transform& chosen = Object("p1").transform();
    // The camera gets the player's camera point, whereas the start and the guards get the player's
    // own transform.
    EXPECT_EQ(Object("camera").GetComponent<CameraFollow>()->Player.TryGet(), &Object("p1.cam").transform());
    EXPECT_EQ(Object("start").GetComponent<GoToGamePlay>()->player.TryGet(), &chosen);
    for (const char* guard : {"guard.1", "guard.2"}) {
        EXPECT_EQ(Object(guard).GetComponent<EnemyAI>()->player.TryGet(), &chosen) << guard;
    }
    EXPECT_EQ(Object("controls").GetComponent<OnScreenControls>()->input.TryGet(), Object("p1").GetComponent<InputHolder>());
    EXPECT_EQ(Object("controls").GetComponent<MobileControlsSwitch>()->playerInput.TryGet(),
              Object("p1").GetComponent<PlayerInput>());
    EXPECT_FALSE(Active("sel"));
    EXPECT_EQ(chosen.position(), (Vector3{10, 0, 0})) << "the player stays where the scene put it";
    // Checks for an absent key on disk; a value held only in memory would not show here.
    EXPECT_FALSE(Flushed("SelectedPlayer"));
}

TEST_F(PlayerSelectionTest, WithNoPlayersTheScreenDoesNothing) {
    Debug::ClearCapture();
    Load(0);
    Frame(64);
    Selection().NextPlayer();
    Selection().SelectPlayer();
    // A successful pick deactivates this object, so its staying active shows that SelectPlayer had
    // no effect.
    EXPECT_TRUE(Active("sel"));
    EXPECT_TRUE(Active("unlock") && Active("select"));
    EXPECT_TRUE(Debug::Contains("PlayerSelection: no players; Start does nothing"));
}

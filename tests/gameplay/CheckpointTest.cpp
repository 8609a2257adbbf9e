/*
 * Checks the two kinds of level marker, one that stores a position index and one that does not.
 * The same scene serves both, and the tests move bodies through the marker's trigger, then look at
 * the swapped objects, the audio journal and the store file. The switch-off is counted in exact
 * frames, so the frame in which an entry happens matters, and so do the frames spent on later
 * moves. Load wipes the saved values and the journal first, which lets one test run both kinds in
 * turn.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/audio/AudioJournal.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "gameplay/GoToGamePlay.h"
#include "tests/support/EngineFixture.h"

namespace {
// One marker (`PositionSaver` or `CheckPoint`) with its two looks and its sound, a body
// tagged "Player" and an untagged one, both parked away from the marker's trigger.
std::string MarkerScene(const std::string& type) {
    // Only the saver is given an index; the 3 is what the tests later expect to find in the file.
    const std::string index = type == "PositionSaver" ? R"("posNo": 3, )" : "";
    return R"({"objects": [
        {"id": "reached", "active": false},
        {"id": "unreached"},
        {"id": "marker", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
            {"type": "AudioSource", "fields": {"clip": "Ding", "playOnAwake": false}},
            {"type": ")" + type + R"(", "fields": {)" + index +
           R"("activateObject": "reached", "deActiveObj": "unreached", "audio": "marker"}}]},
        {"id": "player", "tag": "Player", "transform": {"position": [10, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
        {"id": "crate", "transform": {"position": [-10, 0, 0]},
         "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]},
        {"id": "buttons", "components": [{"type": "PauseAndResumegame"}]}
    ]})";
}

struct MarkerKind {
    const char* type;
    int offAfterFrames;  // 1/64 s frames from the entry to the switch-off
    bool stores;
};
// At 64 frames a second, the saver switches off 5 s after the entry and the checkpoint 2 s after.
constexpr MarkerKind kKinds[] = {{"PositionSaver", 5 * 64, true}, {"CheckPoint", 2 * 64, false}};

class Markers : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("audioclips.json", R"({"Ding": {"length": 0.25}})");
    }
    void Load(const char* type) {
        PlayerPrefs::DeleteAll();
        // Saving after the wipe clears the file too; otherwise an index stored by the previous
        // case would still be read by Flushed().
        PlayerPrefs::Save();
        AudioJournal::Clear();
        WriteAsset("scenes/Level.json", MarkerScene(type));
        ASSERT_TRUE(engine->LoadSceneNow("Level"));
        Frame();
    }
    GameObject& Object(const char* id) { return *engine->FindById(id); }
    // Puts a body into the marker's trigger (or back out) and lets the physics step see it.
    void Move(const char* id, Vector3 where) {
        Object(id).transform().SetPosition(where);
        Frame();
    }
    // What a restarted app would read: the file, not the store in memory.
    std::optional<int> Flushed() {
        KeyValueStore onDisk(StoreFile(dataDir));
        // A missing key is told apart from a stored number, so "nothing was stored" does not
        // depend on the getter's default.
        if (!onDisk.HasKey(GoToGamePlay::PosKey)) return std::nullopt;
        return onDisk.GetInt(GoToGamePlay::PosKey);
    }
};
}  // namespace

TEST_F(Markers, OnlyThePlayerSwitchesTheLookPlaysTheSoundAndSaversStoreTheIndex) {
    for (const MarkerKind& k : kKinds) {
        Load(k.type);
        // The untagged body goes in first, while the marker is still fresh, so any reaction to it
        // would show.
        Move("crate", {0, 0, 0});
        EXPECT_FALSE(Object("reached").activeSelf()) << k.type;
        EXPECT_TRUE(Object("unreached").activeSelf()) << k.type;
        EXPECT_TRUE(AudioJournal::Plays().empty()) << k.type;
        EXPECT_FALSE(Flushed()) << k.type;

        Move("player", {0, 0, 0});
        EXPECT_TRUE(Object("reached").activeSelf()) << k.type;
        EXPECT_FALSE(Object("unreached").activeSelf()) << k.type;
        EXPECT_EQ(AudioJournal::ClipNames(), std::vector<std::string>{"Ding"}) << k.type;
        EXPECT_EQ(Flushed(), k.stores ? std::optional<int>(3) : std::nullopt) << k.type;
    }
}

TEST_F(Markers, TheMarkerSwitchesItselfOffAfterItsDelayFromTheFirstEntry) {
    for (const MarkerKind& k : kKinds) {
        Load(k.type);
        Move("player", {0, 0, 0});  // entry in this frame
        Move("player", {10, 0, 0});
        // Without a different value in between, the 3 from the first entry would still be there
        // and prove nothing about the second.
        if (k.stores) GoToGamePlay::SetPosNo(7);  // as if another saver had been passed since
        Move("player", {0, 0, 0});  // a second entry, 2 frames later
        EXPECT_EQ(AudioJournal::ClipNames(), (std::vector<std::string>{"Ding", "Ding"})) << k.type;
        if (k.stores) {
            EXPECT_EQ(Flushed(), 3) << "the second entry stores again";
        }

        // The three moves took a frame each, the first being the entry, so this ends one frame
        // short of the delay. The next frame completes it; a timer restarted by the second entry
        // would run two frames longer.
        Frame(k.offAfterFrames - 3);
        EXPECT_TRUE(Object("marker").activeSelf()) << k.type;
        Frame();
        EXPECT_FALSE(Object("marker").activeSelf()) << k.type;
    }
}

TEST_F(Markers, WhilePausedTheSwitchOffWaits) {
    Load("PositionSaver");
    // The object carries a single behaviour, so the base type finds it and its methods can be
    // called by name.
    Component& buttons = *Object("buttons").GetComponent<Behaviour>();
    Move("player", {0, 0, 0});
    ASSERT_TRUE(CallMethodByName(buttons, "PauseGame"));
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Twice the marker's 5 s delay, so a timer that ignored the time scale would have fired by
    // now.
    Frame(10 * 64);
    EXPECT_TRUE(Object("marker").activeSelf());

    ASSERT_TRUE(CallMethodByName(buttons, "ResumeGame"));
    EXPECT_EQ(Time::timeScale, 1.0f);
    // The full delay is still to run after resuming, which shows that the paused frames did not
    // count.
    Frame(5 * 64 - 1);
    EXPECT_TRUE(Object("marker").activeSelf());
    Frame();
    EXPECT_FALSE(Object("marker").activeSelf());
}

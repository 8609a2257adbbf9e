/*
 * Follows sounds through their life as frames pass: started, paused, resumed, ended, and written
 * to a journal of plays. No sound has to be heard, because a source tracks its clip's length
 * against real frame time, and the tests compare that position with a count of frames. The main
 * clip of a source and its one-shots run side by side and end separately, while the listener's
 * pause holds them all.
 */
#include <gmock/gmock.h>

#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioJournal.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/EngineFixture.h"

using ::testing::ElementsAre;

namespace {
// Clip lengths in whole frames of 1/64 s.
class Audio : public EngineTest {
protected:
    void SetUp() override {
        // Half lasts 32 frames and Quarter 16. The last three entries are faulty, which must not
        // keep the good ones in the same file from loading.
        WriteAsset("audioclips.json", R"({"Half": {"length": 0.5}, "Quarter": {"length": 0.25},
            "NoLength": {}, "Negative": {"length": -1}, "Text": {"length": "long"}})");
        StartEngine();
        // With playOnAwake off the source starts silent and the journal empty, so each test counts
        // only its own plays.
        ASSERT_TRUE(engine->LoadSceneFromJson("S", R"({"objects": [{"id": "music", "name": "Music", "components": [
            {"type": "AudioSource", "fields": {"clip": "Half", "playOnAwake": false}}]}]})"));
        source = engine->FindById("music")->GetComponent<AudioSource>();
        quarter = engine->GetAssets().Get<AudioClip>("Quarter");
    }
    AudioSource* source = nullptr;
    AudioClip* quarter = nullptr;
};
}  // namespace

TEST_F(Audio, AClipPlaysForItsLengthInRealTime) {
    // Game time stands still here, yet the clip must advance.
    Time::timeScale = 0;
    source->Play();
    Frame(31);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 31 * kFrame);
    Frame(1);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    Frame(40);
    EXPECT_TRUE(source->isPlaying());
    // 40 frames less one full pass of 32.
    EXPECT_EQ(source->time(), 8 * kFrame);
}

TEST_F(Audio, PlayRestartsAPlayingOrPausedSource) {
    for (bool pause : {false, true}) {
        source->Play();
        Frame(16);
        if (pause) source->Pause();
        source->Play();
        EXPECT_TRUE(source->isPlaying()) << pause;
        EXPECT_EQ(source->time(), 0) << pause;
        // 16 + 31 frames would be past the end of the clip, so it can still play only if the
        // second Play went back to the start.
        Frame(31);
        EXPECT_TRUE(source->isPlaying()) << pause;
        source->Stop();
    }
    // Two rounds with two plays each: a restart is entered as a new play.
    EXPECT_EQ(AudioJournal::ClipNames(), (std::vector<std::string>{"Half", "Half", "Half", "Half"}));
}

TEST_F(Audio, PauseHoldsTheClipUntilUnPauseAndStopEndsIt) {
    source->Play();
    Frame(16);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Frame(64);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // The 64 paused frames are not counted, so 16 more end the clip.
    EXPECT_EQ(source->time(), 16 * kFrame);
    Frame(16);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(Audio, TheGlobalPauseFreezesEverySourceWhichStaysPlaying) {
    source->Play();
    source->PlayOneShot(quarter);
    Frame(8);
    AudioListener::pause = true;
    Frame(100);
    // Unlike a source's own Pause, the global one leaves isPlaying true.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->oneShotsPlaying());
    EXPECT_EQ(source->time(), 8 * kFrame);
    AudioListener::pause = false;
    // 8 + 8 frames end the one-shot; the clip stands at 16 and needs the 15 + 1 that follow to
    // reach 32.
    Frame(8);
    EXPECT_FALSE(source->oneShotsPlaying());
    Frame(15);
    EXPECT_TRUE(source->isPlaying());
    Frame(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, OneShotsPlayBesideTheClipAndAreJournalled) {
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(quarter, 0.5f);
    source->PlayOneShot(quarter);
    EXPECT_TRUE(source->isPlaying());
    Frame(16);
    EXPECT_FALSE(source->oneShotsPlaying());
    EXPECT_TRUE(source->isPlaying());

    const auto& plays = AudioJournal::Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[1].clip, "Quarter");
    EXPECT_EQ(plays[1].source, "Music");
    EXPECT_TRUE(plays[1].oneShot);
    // The source's volume of 0.5 times the 0.5 given to the call.
    EXPECT_EQ(plays[1].volume, 0.25f);

    source->PlayOneShot(nullptr);
    EXPECT_TRUE(Debug::Contains("PlayOneShot on 'Music' was given no clip"));
}

TEST_F(Audio, AClipAtAPointPlaysOnATemporaryObjectThatGoesWhenItEnds) {
    AudioSource::PlayClipAtPoint(quarter, {1, 2, 3});
    GameObject* temp = GameObject::Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(AudioJournal::ClipNames(), std::vector<std::string>{"Quarter"});
    // The handle turns false once the object is destroyed, whereas the raw pointer would dangle.
    Ref<GameObject> handle = temp;
    Frame(15);
    EXPECT_TRUE(handle);
    Frame(1);
    EXPECT_FALSE(handle);
}

namespace {
// Plays a source again when its object goes.
class PlaysOnDestroy : public Behaviour {
public:
    AudioSource* source = nullptr;

protected:
    // Called while the engine is moving sounds on and removing the finished one, so Play starts a
    // sound in the middle of that pass.
    void OnDestroy() override { source->Play(); }
};
}  // namespace

TEST_F(Audio, ASourceStartedWhileTheFrameMovesSoundsOnIsKeptAndEnds) {
    source->Play();  // ends in frame 32, just before the one-shot does
    Frame(16);
    AudioSource::PlayClipAtPoint(quarter, {0, 0, 0});
    // The one-shot starts at frame 16 and lasts 16, so its object goes in frame 32, the frame in
    // which the source's own clip ends.
    GameObject::Find("One shot audio")->AddComponent<PlaysOnDestroy>().source = source;
    Frame(16);
    EXPECT_TRUE(source->isPlaying());
    Frame(31);
    EXPECT_TRUE(source->isPlaying());
    // The restarted clip did not also advance in the frame that started it; otherwise it would
    // already be over.
    EXPECT_EQ(source->time(), 31 * kFrame);
    Frame(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, ADisabledSourcePlaysNothingAndDisablingStopsIt) {
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Debug::Contains("Play: the audio source on 'Music' is disabled"));
    // Only the first Play is entered; the refused one leaves a warning but no entry.
    EXPECT_EQ(AudioJournal::Plays().size(), 1u);
}

TEST_F(Audio, PlayOnAwakeStartsWithTheObjectAndPrintingPutsALineInTheLog) {
    // Has to be on before the load, because the sound starts during it. The flag is static, so it
    // is turned off again afterwards.
    AudioJournal::printPlays = true;
    ASSERT_TRUE(engine->LoadSceneFromJson("T", R"({"objects": [{"id": "m", "name": "Theme", "components": [
        {"type": "AudioSource", "fields": {"clip": "Half", "mute": true}}]}]})"));
    AudioJournal::printPlays = false;
    // Muting silences a source but does not stop it: it still plays and is still logged.
    EXPECT_TRUE(engine->FindById("m")->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(Debug::Contains("Sound: 'Half' on 'Theme' (muted)"));
}

TEST_F(Audio, ClipsNeedAFiniteLength) {
    for (const char* name : {"NoLength", "Negative", "Text"}) {
        std::string error;
        // A clip without a usable length is refused, since its end could not be worked out.
        EXPECT_EQ(engine->GetAssets().Find(typeid(AudioClip), name, &error), nullptr) << name;
        EXPECT_THAT(error, ::testing::HasSubstr(std::string("audioclips.json: clip '") + name)) << name;
    }
}

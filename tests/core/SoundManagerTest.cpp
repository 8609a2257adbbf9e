/*
 * Checks the sound service by loading a scene with one source per effect, calling the service
 * through its Instance, and reading the audio journal, the sources and the key-value store. Tests
 * store settings before the load where the start-up reading matters, and change them through the
 * service afterwards. The journal is cleared after loading so that only plays caused by the test
 * are counted.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "core/Sounds/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioJournal.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "tests/core/SharedServicesScene.h"
#include "tests/support/EngineFixture.h"

namespace {
class Sounds : public EngineTest {
protected:
    void SetUp() override {
        StartEngine();
        WriteAsset("audioclips.json", kTestClips);
        WriteAsset("scenes/First.json", SharedServicesScene());
    }
    // The music source has playOnAwake set, so a journal kept from the load could hold plays the
    // test did not ask for.
    void Load() {
        ASSERT_TRUE(engine->LoadSceneNow("First"));
        AudioJournal::Clear();
    }
    static int Played(const std::string& clip) {
        auto names = AudioJournal::ClipNames();
        return static_cast<int>(std::count(names.begin(), names.end(), clip));
    }
    AudioSource& Source(const std::string& id) { return *engine->FindById(id)->GetComponent<AudioSource>(); }
};

struct StoredSetting {
    std::optional<int> stored;
    bool on;
};
// Only a missing value and 1 mean on. The 2 and -1 rows rule out a plain non-zero test.
const StoredSetting kSettings[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
}  // namespace

TEST_F(Sounds, EffectsFollowOnlyTheSoundSetting) {
    for (StoredSetting c : kSettings) {
        // Without this the missing-key case could read a value left by an earlier run of the loop.
        engine->Store().DeleteAll();
        if (c.stored) engine->Store().SetInt("SoundEnabled", *c.stored);
        engine->Store().SetInt("MusicEnabled", 0);  // music off must not silence effects
        Load();
        SoundManager::Instance->PlayClickSound();
        SoundManager::Instance->PlayCoinSound();
        // In a failure message 99 stands for the case without a stored value.
        EXPECT_EQ(Played("click") + Played("coin"), c.on ? 2 : 0) << c.stored.value_or(99);
    }
}

TEST_F(Sounds, EachEffectPlaysItsOwnSource) {
    Load();
    // Pointers to members let one loop call each effect. The call needs a real object on its left,
    // hence Get() on the Instance handle.
    struct Case { void (SoundManager::*effect)(); const char* source; };
    const Case cases[] = {{&SoundManager::PlayClickSound, "sound.click"},
                          {&SoundManager::PlayNotificationSound, "sound.notification"},
                          {&SoundManager::PlayTriggerSound, "sound.reach"},
                          {&SoundManager::PlayCoinSound, "sound.coin"},
                          {&SoundManager::PlayDropInBaskit, "sound.drop"},
                          {&SoundManager::PlayGoodJobSound, "sound.goodJob"},
                          {&SoundManager::PlayPurchaseSeed, "sound.purchase"},
                          {&SoundManager::PlaySell, "sound.sell"},
                          {&SoundManager::PlayPlantDigSound, "sound.plantDig"},
                          {&SoundManager::PlayPickFruit, "sound.pick"}};
    for (const Case& c : cases) {
        AudioJournal::Clear();
        (SoundManager::Instance.Get().*c.effect)();
        ASSERT_EQ(AudioJournal::Plays().size(), 1u) << c.source;
        // The source is compared rather than the clip, since the good-job effect plays a randomly
        // picked praise clip through its own source.
        EXPECT_EQ(AudioJournal::Plays()[0].source, c.source);
    }
    // Both sources are started directly, so the check shows that the pause stops the fruit sound
    // and leaves the other running.
    Source("sound.pick").Play();
    Source("sound.sell").Play();
    SoundManager::Instance->PausepickFruit();
    EXPECT_FALSE(Source("sound.pick").isPlaying());
    EXPECT_TRUE(Source("sound.sell").isPlaying());
}

TEST_F(Sounds, MusicFollowsOnlyTheMusicSettingAndIsWrittenBackAtStart) {
    for (StoredSetting c : kSettings) {
        engine->Store().DeleteAll();
        if (c.stored) engine->Store().SetInt("MusicEnabled", *c.stored);
        engine->Store().SetInt("SoundEnabled", 0);  // effects off must not silence music
        // Saving first means that any unsaved change found after the load would be the service's
        // own write.
        engine->Store().Save();
        Load();
        EXPECT_EQ(Source("sound.music").isPlaying(), c.on) << c.stored.value_or(99);
        // The start normalises what it read: missing becomes 1, while 2 and -1 become 0. The
        // default -5 would show that nothing was written.
        EXPECT_EQ(engine->Store().GetInt("MusicEnabled", -5), c.on ? 1 : 0);
        EXPECT_FALSE(engine->Store().HasUnsavedChanges());
    }
}

TEST_F(Sounds, EverySettingWriteIsFlushedAndPlayingMusicIsNotRestarted) {
    Load();
    SoundManager::SetSoundEnabled(false);
    EXPECT_FALSE(engine->Store().HasUnsavedChanges());
    EXPECT_FALSE(SoundManager::IsSoundEnabled());
    // One second of play moves the music off position 0, so a restart by PlayMusic would show as a
    // changed time.
    Frame(64);
    float before = Source("sound.music").time();
    SoundManager::Instance->PlayMusic();
    EXPECT_EQ(Source("sound.music").time(), before);
    EXPECT_FALSE(engine->Store().HasUnsavedChanges());
    SoundManager::Instance->PauseMusic();
    EXPECT_FALSE(Source("sound.music").isPlaying());
    EXPECT_EQ(engine->Store().GetInt("MusicEnabled"), 0);
    EXPECT_FALSE(engine->Store().HasUnsavedChanges());
}

TEST_F(Sounds, WithEffectsOffPickFruitIsNotPausedAndPraisePicksAClip) {
    Load();
    // Started on the source itself, because the service would refuse to play or pause it once
    // effects are off.
    Source("sound.pick").Play();
    SoundManager::SetSoundEnabled(false);
    SoundManager::Instance->PausepickFruit();
    EXPECT_TRUE(Source("sound.pick").isPlaying());
    SoundManager::SetSoundEnabled(true);
    // With three equally likely clips, the chance that a given one is missed in 30 picks is about
    // 5 in a million. Checking the first and last clip catches a pick range that is one short at
    // either end.
    for (int i = 0; i < 30; ++i) SoundManager::Instance->PlayGoodJobSound();
    EXPECT_EQ(Played("praise1") + Played("praise2") + Played("praise3"), 30);
    EXPECT_GT(Played("praise1"), 0);
    EXPECT_GT(Played("praise3"), 0);
    SoundManager::Instance->good.clear();
    Debug::ClearCapture();
    SoundManager::Instance->PlayGoodJobSound();  // nothing to choose from: silence, not a crash
    SoundManager::Instance->PlayGoodJobSound();
    EXPECT_EQ(Played("praise1") + Played("praise2") + Played("praise3"), 30);
    ASSERT_EQ(Debug::Lines().size(), 1u);  // said once
    EXPECT_NE(Debug::Lines()[0].text.find("'good'"), std::string::npos) << Debug::Lines()[0].text;
}

TEST_F(Sounds, ALaterServiceTakesInstanceOverAndTheEarlierKeepsItsMusic) {
    // The second service is named differently, so its click source is sound2.click and the journal
    // can tell which service played.
    WriteAsset("scenes/Again.json", SharedServicesScene(R"(, {"id": "button", "components": [
        {"type": "Button"}, {"type": "ButtonClickSound"}]})",
                                                        "sound2"));
    Load();
    // A handle to the first service is kept because Instance will point to the second after the
    // load.
    Ref<SoundManager> first = SoundManager::Instance;
    Ref<AudioSource> firstMusic = &Source("sound.music");
    ASSERT_TRUE(engine->LoadSceneNow("Again"));
    EXPECT_TRUE(first);
    EXPECT_NE(SoundManager::Instance.TryGet(), first.TryGet());
    EXPECT_TRUE(firstMusic->isPlaying());
    AudioJournal::Clear();
    engine->FindById("button")->GetComponent<Button>()->Press();
    ASSERT_EQ(AudioJournal::Plays().size(), 1u);
    EXPECT_EQ(AudioJournal::Plays()[0].clip, "click");
    EXPECT_EQ(AudioJournal::Plays()[0].source, "sound2.click");  // the newer service's own source
    // The setting is static and not tied to one service, so the press adds no play and the count
    // stays at 1.
    SoundManager::SetSoundEnabled(false);
    engine->FindById("button")->GetComponent<Button>()->Press();
    EXPECT_EQ(AudioJournal::Plays().size(), 1u);
}

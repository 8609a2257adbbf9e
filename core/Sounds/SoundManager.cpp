/*
 * Plays the background music and the one-shot effects, and stores the player's two sound choices
 * in PlayerPrefs. Effects go through PlayEffect or PlayGoodJobSound, which check the sound setting
 * at each call, while music follows its own separate setting. Start publishes the component as
 * Instance, which other components call through, and then brings the music in line with the stored
 * choice.
 */
#include "core/Sounds/SoundManager.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Schema.h"
#include "engine/audio/AudioClip.h"
#include "engine/store/PlayerPrefs.h"

REGISTER_COMPONENT(SoundManager);

void SoundManager::Describe(Schema<SoundManager>& s) {
    s.Field("bgSound", &SoundManager::bgSound)
        .Field("buttonClick", &SoundManager::buttonClick)
        .Field("notificationSource", &SoundManager::notificationSource)
        .Field("PlantDig", &SoundManager::PlantDig)
        .Field("dropInbaskit", &SoundManager::dropInbaskit)
        .Field("PickFruit", &SoundManager::PickFruit)
        .Field("purchaseSeed", &SoundManager::purchaseSeed)
        .Field("SellItem", &SoundManager::SellItem)
        .Field("coinSource", &SoundManager::coinSource)
        .Field("GoodJob", &SoundManager::GoodJob)
        .Field("good", &SoundManager::good)
        .Field("reachDestination", &SoundManager::reachDestination);
    // Effects without a caller in code are bound to buttons or animation events in scenes.
    s.Method("PlayMusic", &SoundManager::PlayMusic)
        .Method("PauseMusic", &SoundManager::PauseMusic)
        .Method("PlayClickSound", &SoundManager::PlayClickSound)
        .Method("PlayNotificationSound", &SoundManager::PlayNotificationSound)
        .Method("PlayTriggerSound", &SoundManager::PlayTriggerSound)
        .Method("PlayCoinSound", &SoundManager::PlayCoinSound)
        .Method("PlayDropInBaskit", &SoundManager::PlayDropInBaskit)
        .Method("PlayGoodJobSound", &SoundManager::PlayGoodJobSound)
        .Method("PlayPurchaseSeed", &SoundManager::PlayPurchaseSeed)
        .Method("PlaySell", &SoundManager::PlaySell)
        .Method("PlayPlantDigSound", &SoundManager::PlayPlantDigSound)
        .Method("PlayPickFruit", &SoundManager::PlayPickFruit)
        .Method("PausepickFruit", &SoundManager::PausepickFruit);
}

// A missing key reads as 1, so sound is on until the player turns it off. Exactly 1 means on; any
// other stored value counts as off.
bool SoundManager::IsSoundEnabled() { return PlayerPrefs::GetInt(SoundPrefKey, 1) == 1; }

// Saved at once, so the choice does not wait for a later save. Effects already sounding are not
// stopped; the setting is read when the next one is asked for.
void SoundManager::SetSoundEnabled(bool isEnabled) {
    PlayerPrefs::SetInt(SoundPrefKey, isEnabled ? 1 : 0);
    PlayerPrefs::Save();
}

bool SoundManager::GetMusicPreference() { return PlayerPrefs::GetInt(MusicPrefKey, 1) == 1; }

void SoundManager::SetMusicPreference(bool isEnabled) {
    PlayerPrefs::SetInt(MusicPrefKey, isEnabled ? 1 : 0);
    PlayerPrefs::Save();
}

void SoundManager::Start() {
    Instance = this;
    DontDestroyOnLoad(gameObject());
    // Both branches write back the preference just read, so starting up leaves the stored choice
    // unchanged.
    if (GetMusicPreference())
        PlayMusic();
    else
        PauseMusic();
}

// Play on a sounding source restarts it, so the check lets repeated calls leave the track where it
// is. The call also stores music as on, which makes it the setting's switch as well as a playback
// command.
void SoundManager::PlayMusic() {
    if (!bgSound->isPlaying()) bgSound->Play();
    SetMusicPreference(true);
}

// Stores music as off even when nothing was playing, so the next Start keeps it silent.
void SoundManager::PauseMusic() {
    if (bgSound->isPlaying()) bgSound->Pause();
    SetMusicPreference(false);
}

// The single gate for effects that have a fixed source. Asking again while the source sounds
// restarts it instead of layering a second copy.
void SoundManager::PlayEffect(const Ref<AudioSource>& source) {
    if (IsSoundEnabled()) source->Play();
}

void SoundManager::PlayClickSound() { PlayEffect(buttonClick); }
void SoundManager::PlayNotificationSound() { PlayEffect(notificationSource); }
void SoundManager::PlayTriggerSound() { PlayEffect(reachDestination); }
void SoundManager::PlayCoinSound() { PlayEffect(coinSource); }
void SoundManager::PlayDropInBaskit() { PlayEffect(dropInbaskit); }
void SoundManager::PlayPurchaseSeed() { PlayEffect(purchaseSeed); }
void SoundManager::PlaySell() { PlayEffect(SellItem); }
void SoundManager::PlayPlantDigSound() { PlayEffect(PlantDig); }
void SoundManager::PlayPickFruit() { PlayEffect(PickFruit); }

void SoundManager::PausepickFruit() {
    if (IsSoundEnabled()) PickFruit->Pause();
}

void SoundManager::PlayGoodJobSound() {
    // Checked before the list, so with sound off an empty list gives no warning.
    if (!IsSoundEnabled()) return;
    // An empty praise list plays nothing rather than indexing past it, and says so once.
    if (good.empty()) {
        if (!warnedNoPraise)
            Debug::LogWarning(fmt::format(
                "SoundManager.PlayGoodJobSound: no praise clips in 'good' on '{}'; nothing plays", gameObject().name));
        warnedNoPraise = true;
        return;
    }
    // The index relies on Range leaving out its upper bound: with 3 clips the call is Range(0, 3),
    // and good[3] would be past the end.
    int i = Random::Range(0, static_cast<int>(good.size()));
    // Every praise shares one source, so the clip has to be set before Play, and a new praise
    // takes over from one still sounding.
    GoodJob->clip = good[i];
    GoodJob->Play();
}

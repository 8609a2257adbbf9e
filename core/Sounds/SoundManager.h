#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/audio/AudioSource.h"

class AudioClip;

// The game's sound service: background music gated by "MusicEnabled", one source per
// effect gated by "SoundEnabled". Survives scene loads; reached through Instance.
class SoundManager : public Behaviour {
public:
    Ref<AudioSource> bgSound;             // scene data
    Ref<AudioSource> buttonClick;         // scene data
    Ref<AudioSource> notificationSource;  // scene data
    Ref<AudioSource> PlantDig;            // scene data
    Ref<AudioSource> dropInbaskit;        // scene data
    Ref<AudioSource> PickFruit;           // scene data
    Ref<AudioSource> purchaseSeed;        // scene data
    Ref<AudioSource> SellItem;            // scene data
    Ref<AudioSource> coinSource;          // scene data
    Ref<AudioSource> GoodJob;             // scene data
    std::vector<Ref<AudioClip>> good;     // scene data: the praise clips
    Ref<AudioSource> reachDestination;    // scene data

    // The service whose start ran last; empty until the first one starts.
    static inline Ref<SoundManager> Instance;

    static constexpr const char* MusicPrefKey = "MusicEnabled";
    static constexpr const char* SoundPrefKey = "SoundEnabled";

    static void Describe(Schema<SoundManager>& s);

    static bool IsSoundEnabled();
    static void SetSoundEnabled(bool isEnabled);
    static bool GetMusicPreference();
    static void SetMusicPreference(bool isEnabled);

    void PlayMusic();
    void PauseMusic();

    void PlayClickSound();
    void PlayNotificationSound();
    void PlayTriggerSound();
    void PlayCoinSound();
    void PlayDropInBaskit();
    void PlayGoodJobSound();
    void PlayPurchaseSeed();
    void PlaySell();
    void PlayPlantDigSound();
    void PlayPickFruit();
    void PausepickFruit();

protected:
    void Start() override;

private:
    // Plays `source` when the effects are on.
    static void PlayEffect(const Ref<AudioSource>& source);

    bool warnedNoPraise = false;
};

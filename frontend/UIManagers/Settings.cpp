/*
 * Shows and changes the sound, music and sensitivity preferences. Start copies the stored values
 * into the slider and the two OFF icons; after that each toggle reads its preference anew, flips
 * it and updates its icon. Slider values are stored by ChangeSensitivity, but the camera's
 * sensitivity event is fired only by Continue, just before it hides the panel. Home and Restart
 * just ask for a scene load.
 */
#include "frontend/UIManagers/Settings.h"

#include "core/EventManager.h"
#include "core/Sounds/SoundManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "gameplay/Camera/CameraFollow.h"

REGISTER_COMPONENT(Settings);

namespace {
// An optional marker of a channel's OFF state.
void ShowOff(const Ref<Image>& icon, bool off) {
    if (icon) icon->gameObject().SetActive(off);
}
}  // namespace

void Settings::Describe(Schema<Settings>& s) {
    s.Field("soundToggleIcon", &Settings::soundToggleIcon)
        .Field("musicToggle", &Settings::musicToggle)
        .Field("SensitivitySlider", &Settings::SensitivitySlider);
    s.Method("ToggleSound", &Settings::ToggleSound)
        .Method("ToggleMusic", &Settings::ToggleMusic)
        .Method("ChangeSensitivity", &Settings::ChangeSensitivity)
        .Method("Home", &Settings::Home)
        .Method("Restart", &Settings::Restart)
        .Method("Continue", &Settings::Continue)
        .Method("continueGame", &Settings::continueGame);
}

int Settings::Sensitivity() { return PlayerPrefs::GetInt(sensitivityKey, 10); }

void Settings::SetSensitivity(int value) {
    PlayerPrefs::SetInt(sensitivityKey, value);
    PlayerPrefs::Save();
}

void Settings::Start() {
    bool sound = SoundManager::IsSoundEnabled();
    bool music = SoundManager::GetMusicPreference();
    SensitivitySlider->SetValue(static_cast<float>(Sensitivity()));
    ShowOff(soundToggleIcon, !sound);
    ShowOff(musicToggle, !music);
}

void Settings::ToggleSound() {
    bool wasOn = SoundManager::IsSoundEnabled();
    SoundManager::SetSoundEnabled(!wasOn);
    // The old state is the icon's new one: sound that was on is now off, so the OFF icon appears.
    ShowOff(soundToggleIcon, wasOn);
}

void Settings::ToggleMusic() {
    bool wasOn = SoundManager::GetMusicPreference();
    // Music needs its playback switched as well as its preference: if it was on, it is paused,
    // false is stored and the OFF icon appears.
    if (wasOn)
        SoundManager::Instance->PauseMusic();
    else
        SoundManager::Instance->PlayMusic();
    SoundManager::SetMusicPreference(!wasOn);
    ShowOff(musicToggle, wasOn);
}

// Truncated toward zero: 7.9 is 7, -0.5 is 0.
void Settings::ChangeSensitivity() { SetSensitivity(static_cast<int>(SensitivitySlider->value())); }

void Settings::Home() { EventManager::DoFireStartLoading("MainMenu"); }

// Reloads whichever scene is active, so the panel isn't tied to one level, whereas Home names its
// scene.
void Settings::Restart() { EventManager::DoFireStartLoading(Engine::Get().ActiveSceneName()); }

void Settings::Continue() {
    // Fires on each Continue, whether or not the slider was moved.
    CameraFollow::DofireSensitivityChanged();
    gameObject().SetActive(false);
}

#pragma once
#include "engine/Behaviour.h"

class Image;
class Slider;

// The settings panel: sound and music toggles (through the sound service), the camera
// sensitivity slider, and Home, Restart and Continue. Its handlers are bound in the scene.
class Settings : public Behaviour {
public:
    Ref<Image> soundToggleIcon;  // scene data, optional: shown while sound effects are off
    Ref<Image> musicToggle;      // scene data, optional: shown while music is off
    Ref<Slider> SensitivitySlider;  // scene data
    static constexpr const char* sensitivityKey = "sensitivity";

    static void Describe(Schema<Settings>& s);

    // Default 10; a write is flushed at once.
    static int Sensitivity();
    static void SetSensitivity(int value);

    void ToggleSound();
    void ToggleMusic();
    void ChangeSensitivity();
    void Home();
    void Restart();
    void Continue();
    void continueGame() {}

protected:
    void Start() override;
};

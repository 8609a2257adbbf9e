#pragma once
#include "engine/Behaviour.h"

class Button;

// Pauses the whole game while the device has no network: polls reachability twice a second
// in real time and, on each change, shows or hides its panel, sets the time scale and
// pauses or resumes all audio. One watchdog survives all scene loads.
class InternetChecker : public Behaviour {
public:
    Ref<GameObject> noInternetPanel;  // scene data, optional

    static void Describe(Schema<InternetChecker>& s);

    // The Wi-Fi button's listener: opens the device's Wi-Fi settings.
    void OpenRelevantSettings();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Routine Poll();

    static inline Ref<InternetChecker> instance;
    bool isCurrentlyOffline = false;
    Ref<Button> turn_btn;  // scene data
};

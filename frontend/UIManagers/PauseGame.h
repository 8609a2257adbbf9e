#pragma once
#include "engine/Behaviour.h"

class Button;

// The level's pause panel: Home, Resume, Restart. It leaves the time scale to the level's
// pause and resume buttons, which the scene binds beside these.
class PauseGame : public Behaviour {
public:
    Ref<Button> home;     // scene data
    Ref<Button> resume;   // scene data
    Ref<Button> restart;  // scene data

    static void Describe(Schema<PauseGame>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnHomeClicked();
    void OnResumeClicked();
    void OnRestartClicked();
};

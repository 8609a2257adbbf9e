#pragma once
#include "engine/Behaviour.h"

class Button;

// The mode panel: a new or a previous game, stored at once, then the player selection.
class ModeSelection : public Behaviour {
public:
    Ref<Button> newGameBtn;      // scene data
    Ref<Button> prviousGamebtn;  // scene data
    Ref<Button> backbtn;         // scene data
    static constexpr const char* modeKey = "currentMode";

    static void Describe(Schema<ModeSelection>& s);

    // 0: new game, 1: previous game; a write is flushed at once.
    static int CurrentMode();
    static void SetCurrentMode(int mode);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnNewGameClicked();
    void OnPreviousGameClicked();
    void OnBackClicked();
};

#pragma once
#include "engine/Behaviour.h"

class Button;

// The exit prompt: yes quits the game, no goes back to the menu.
class Exit : public Behaviour {
public:
    Ref<Button> yesbtn;  // scene data
    Ref<Button> nobtn;   // scene data

    static void Describe(Schema<Exit>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void YesClicked();
    void NoClicked();
};

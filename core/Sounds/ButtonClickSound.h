#pragma once
#include "engine/Behaviour.h"

// Gives the button on its object the click effect of whichever sound service is current.
class ButtonClickSound : public Behaviour {
public:
    void OnClick();

protected:
    void Awake() override;
};

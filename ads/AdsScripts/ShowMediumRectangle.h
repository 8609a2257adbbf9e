#pragma once
#include "engine/Behaviour.h"

// Puts the medium rectangle on screen while it is enabled, once the rectangle has loaded.
class ShowMediumRectangle : public Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

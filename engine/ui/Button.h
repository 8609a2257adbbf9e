#pragma once
#include "engine/Behaviour.h"
#include "engine/ui/UIEvent.h"

// A tappable button. A press reaches the listeners only while the button is active in the
// hierarchy, enabled and interactable, and no canvas above it is switched off.
class Button : public Behaviour {
public:
    UIEvent<> onClick;         // scene data: bound calls
    bool interactable = true;  // scene data

    Button();
    static void Describe(Schema<Button>& s);

    bool IsPressable() const;
    // A tap by the player (or a script); false when the button cannot be pressed now.
    bool Press();
};

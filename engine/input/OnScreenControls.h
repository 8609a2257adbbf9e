#pragma once
#include "engine/Behaviour.h"
#include "engine/input/InputHolder.h"

template <class T>
class Schema;

// The on-screen sticks and buttons report here; it writes the input holder of the player
// being steered.
class OnScreenControls : public Behaviour {
public:
    Ref<InputHolder> input;  // scene data; handed over by SetInput

    static void Describe(Schema<OnScreenControls>& s);

    // Steers another player. The one left behind is put at rest, so it does not keep walking.
    void SetInput(Ref<InputHolder> holder);

    void MoveInput(Vector2 value);
    void LookInput(Vector2 value);
    void JumpInput(bool pressed);
    void SprintInput(bool pressed);
};

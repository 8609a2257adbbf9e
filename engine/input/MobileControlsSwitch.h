#pragma once
#include "engine/Behaviour.h"
#include "engine/input/PlayerInput.h"

template <class T>
class Schema;

// Keeps one player's input on the on-screen controls: the held PlayerInput never
// switches devices by itself.
class MobileControlsSwitch : public Behaviour {
public:
    Ref<PlayerInput> playerInput;  // scene data; may be empty until a player is picked

    static void Describe(Schema<MobileControlsSwitch>& s);
    // Hands the controls to another player's input.
    void SetPlayerInput(Ref<PlayerInput> input);

protected:
    void Start() override;
};

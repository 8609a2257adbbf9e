/*
 * Turns autoSwitch off on the held PlayerInput, at Start for one set in the scene and in
 * SetPlayerInput for one handed over later.
 */
#include "engine/input/MobileControlsSwitch.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(MobileControlsSwitch);

void MobileControlsSwitch::Describe(Schema<MobileControlsSwitch>& s) {
    s.Field("playerInput", &MobileControlsSwitch::playerInput);
}

void MobileControlsSwitch::Start() {
    if (playerInput) playerInput->autoSwitch = false;
}

void MobileControlsSwitch::SetPlayerInput(Ref<PlayerInput> input) {
    playerInput = std::move(input);
    if (playerInput) playerInput->autoSwitch = false;
}

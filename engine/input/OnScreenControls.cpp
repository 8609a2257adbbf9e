/*
 * Passes values from the on-screen controls to one current InputHolder, overwriting its fields
 * directly. SetInput changes which holder later calls write.
 */
#include "engine/input/OnScreenControls.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(OnScreenControls);

void OnScreenControls::Describe(Schema<OnScreenControls>& s) {
    s.Field("input", &OnScreenControls::input)
        .Method("MoveInput", &OnScreenControls::MoveInput)
        .Method("LookInput", &OnScreenControls::LookInput)
        .Method("JumpInput", &OnScreenControls::JumpInput)
        .Method("SprintInput", &OnScreenControls::SprintInput);
}

void OnScreenControls::SetInput(Ref<InputHolder> holder) {
    // The old holder must be cleared before the handle is replaced. Setting the same holder again
    // skips this, so a stick or button still held keeps its value.
    if (input && !(input == holder)) input->Clear();
    input = std::move(holder);
}

// A control with no holder to write is a scene fault: the handle reports it.
void OnScreenControls::MoveInput(Vector2 value) { input->move = value; }
void OnScreenControls::LookInput(Vector2 value) { input->look = value; }
void OnScreenControls::JumpInput(bool pressed) { input->jump = pressed; }
void OnScreenControls::SprintInput(bool pressed) { input->sprint = pressed; }

/*
 * Exposes autoSwitch to the schema; no device switching happens here.
 */
#include "engine/input/PlayerInput.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(PlayerInput);

void PlayerInput::Describe(Schema<PlayerInput>& s) { s.Field("autoSwitch", &PlayerInput::autoSwitch); }

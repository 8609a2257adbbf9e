/*
 * Exposes the player's input fields and Clear by name through the schema, and resets the fields
 * all together.
 */
#include "engine/input/InputHolder.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(InputHolder);

void InputHolder::Describe(Schema<InputHolder>& s) {
    s.Field("move", &InputHolder::move)
        .Field("look", &InputHolder::look)
        .Field("jump", &InputHolder::jump)
        .Field("sprint", &InputHolder::sprint)
        .Method("Clear", &InputHolder::Clear);
}

void InputHolder::Clear() {
    move = look = Vector2::zero();
    jump = sprint = false;
}

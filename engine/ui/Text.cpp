/*
 * Registers the label component and describes its three data fields.
 */
#include "engine/ui/Text.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(Text);

void Text::Describe(Schema<Text>& s) {
    s.Field("text", &Text::text).Field("color", &Text::color).Field("fontSize", &Text::fontSize);
}

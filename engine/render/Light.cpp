/*
 * Registers the light component and describes its intensity and colour.
 */
#include "engine/render/Light.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(Light);

void Light::Describe(Schema<Light>& s) { s.Field("intensity", &Light::intensity).Field("color", &Light::color); }

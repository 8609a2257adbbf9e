/*
 * Registers the texture asset type and describes its size fields.
 */
#include "engine/render/Texture.h"

#include "engine/Schema.h"

REGISTER_ASSET(Texture, "textures");

void Texture::Describe(Schema<Texture>& s) { s.Field("width", &Texture::width).Field("height", &Texture::height); }

/*
 * Registers Sprite as an asset type and describes its texture field.
 */
#include "engine/ui/Sprite.h"

#include "engine/Schema.h"
#include "engine/render/Texture.h"

REGISTER_ASSET(Sprite, "sprites");

void Sprite::Describe(Schema<Sprite>& s) { s.Field("texture", &Sprite::texture); }

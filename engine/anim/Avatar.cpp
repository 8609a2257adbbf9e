/*
 * Registers Avatar as an asset kind under the name "avatars".
 */
#include "engine/anim/Avatar.h"

#include "engine/Schema.h"

REGISTER_ASSET(Avatar, "avatars");

/*
 * Turns its object toward the player's current position each frame; player must be set beforehand.
 */
#include "gameplay/_Enemy/LookAtPlayer.h"

#include "engine/Schema.h"
#include "engine/Transform.h"

REGISTER_COMPONENT(LookAtPlayer);

void LookAtPlayer::Describe(Schema<LookAtPlayer>& s) { s.Field("player", &LookAtPlayer::player); }

void LookAtPlayer::Update() { transform().LookAt(player->position()); }

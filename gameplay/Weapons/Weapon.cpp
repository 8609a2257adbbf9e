/*
 * Registers the weapon marker and exposes its kind to the scene.
 */
#include "gameplay/Weapons/Weapon.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(Weapon);

void Weapon::Describe(Schema<Weapon>& s) { s.Field("myType", &Weapon::myType); }

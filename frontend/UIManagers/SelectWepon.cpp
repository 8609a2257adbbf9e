/*
 * Copies this entry's weapon type into the static GoToGamePlay::weaponType, replacing any earlier
 * choice.
 */
#include "frontend/UIManagers/SelectWepon.h"

#include "engine/Schema.h"
#include "gameplay/GoToGamePlay.h"

REGISTER_COMPONENT(SelectWepon);

void SelectWepon::Describe(Schema<SelectWepon>& s) {
    s.Field("myType", &SelectWepon::myType).Method("ChangeWepon", &SelectWepon::ChangeWepon);
}

void SelectWepon::ChangeWepon() { GoToGamePlay::weaponType = myType; }

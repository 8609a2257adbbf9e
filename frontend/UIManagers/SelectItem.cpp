/*
 * Copies this entry's item type into the static GoToGamePlay::type, replacing any earlier choice.
 */
#include "frontend/UIManagers/SelectItem.h"

#include "engine/Schema.h"
#include "gameplay/GoToGamePlay.h"

REGISTER_COMPONENT(SelectItem);

void SelectItem::Describe(Schema<SelectItem>& s) {
    s.Field("myType", &SelectItem::myType).Method("ChangeWepon", &SelectItem::ChangeWepon);
}

void SelectItem::ChangeWepon() { GoToGamePlay::type = myType; }

/*
 * Registers the accessory marker and exposes its kind to the scene.
 */
#include "gameplay/Weapons/SelectionItem.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(SelectionItem);

void SelectionItem::Describe(Schema<SelectionItem>& s) { s.Field("myType", &SelectionItem::myType); }

#pragma once
#include "core/GameTypes.h"
#include "engine/Behaviour.h"

// Marks an accessory object on the player with its kind.
class SelectionItem : public Behaviour {
public:
    ItemType myType = ItemType::bag;  // scene data

    static void Describe(Schema<SelectionItem>& s);
};

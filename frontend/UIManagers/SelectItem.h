#pragma once
#include "core/GameTypes.h"
#include "engine/Behaviour.h"

template <class T>
class Schema;

// An accessory entry of the menu: choosing it sets the accessory the level starts with.
class SelectItem : public Behaviour {
public:
    ItemType myType = ItemType::bag;  // scene data

    static void Describe(Schema<SelectItem>& s);
    void ChangeWepon();
};

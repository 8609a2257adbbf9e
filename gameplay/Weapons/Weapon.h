#pragma once
#include "core/GameTypes.h"
#include "engine/Behaviour.h"

// Marks a weapon object with its kind.
class Weapon : public Behaviour {
public:
    WeponType myType = WeponType::bat;  // scene data

    static void Describe(Schema<Weapon>& s);
};

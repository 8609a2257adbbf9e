#pragma once
#include "core/GameTypes.h"
#include "engine/Behaviour.h"

template <class T>
class Schema;

// A weapon entry of the menu: choosing it sets the weapon the level starts with.
class SelectWepon : public Behaviour {
public:
    WeponType myType = WeponType::bat;  // scene data

    static void Describe(Schema<SelectWepon>& s);
    void ChangeWepon();
};

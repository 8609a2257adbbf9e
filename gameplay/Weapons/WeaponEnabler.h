#pragma once
#include <vector>

#include "core/GameTypes.h"
#include "engine/Behaviour.h"

class Weapon;

// Shows or hides every listed weapon object of one kind; the scene binds it where it wants.
class WeaponEnabler : public Behaviour {
public:
    std::vector<Ref<Weapon>> Objects;  // scene data

    static void Describe(Schema<WeaponEnabler>& s);

    void ActiveObj(WeponType type);
    void DeActiveObj(WeponType type);
};

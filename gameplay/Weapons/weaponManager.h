#pragma once
#include <vector>

#include "core/GameTypes.h"
#include "engine/Behaviour.h"

class GameObject;

// What the player holds: one hand weapon shown, its world copy hidden, and the attack or the
// fire button, after the menu's choice and every weapon change.
class weaponManager : public Behaviour {
public:
    std::vector<Ref<GameObject>> HandWeapons;  // scene data: by hand index (both rockets share 8)
    std::vector<Ref<GameObject>> envWeapons;   // scene data: the world copies, by WeponType value
    Ref<GameObject> firebtn;                   // scene data
    Ref<GameObject> attackBtn;                 // scene data

    static void Describe(Schema<weaponManager>& s);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ChangeWapon(WeponType type);
    void HideAll();
};

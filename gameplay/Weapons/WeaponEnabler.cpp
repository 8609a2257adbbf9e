/*
 * Switches the listed weapon objects of one kind on or off through SwitchMarked; showing one kind
 * does not hide another, so callers must hide the old one themselves.
 */
#include "gameplay/Weapons/WeaponEnabler.h"

#include "engine/Schema.h"
#include "gameplay/Weapons/MarkedObjects.h"
#include "gameplay/Weapons/Weapon.h"

REGISTER_COMPONENT(WeaponEnabler);

void WeaponEnabler::Describe(Schema<WeaponEnabler>& s) {
    s.Field("Objects", &WeaponEnabler::Objects);
    s.Method("ActiveObj", &WeaponEnabler::ActiveObj).Method("DeActiveObj", &WeaponEnabler::DeActiveObj);
}

void WeaponEnabler::ActiveObj(WeponType type) { SwitchMarked(Objects, type, true); }

void WeaponEnabler::DeActiveObj(WeponType type) { SwitchMarked(Objects, type, false); }

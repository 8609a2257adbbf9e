/*
 * Keeps the hand weapons, their world copies and the two action buttons in step with the current
 * weapon type. Each change first resets everything to a neutral state and then applies one row of
 * the loadout table. The type comes from GoToGamePlay on enabling and from the event manager
 * afterwards; a separate event hides weapon and buttons altogether.
 */
#include "gameplay/Weapons/weaponManager.h"

#include <fmt/format.h>

#include <array>

#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "gameplay/GoToGamePlay.h"

REGISTER_COMPONENT(weaponManager);

namespace {
// Per WeponType value: the hand weapon shown, the world copy hidden, and whether it fires.
struct Loadout {
    // Position in HandWeapons, which differs from the weapon value when two weapons share a model.
    int hand;
    int world;
    bool fires;
};
// The row number is the WeponType value, so rows must follow the enum's order. Value 9 shows hand
// weapon 8 but hides world copy 9, and fires like value 8.
constexpr std::array<Loadout, 10> kLoadouts{{{0, 0, false},
                                             {1, 1, false},
                                             {2, 2, false},
                                             {3, 3, false},
                                             {4, 4, false},
                                             {5, 5, false},
                                             {6, 6, false},
                                             {7, 7, false},
                                             {8, 8, true},
                                             {8, 9, true}}};

// A list too short for the weapon is told once per change; the rest of the change applies.
void Switch(const std::vector<Ref<GameObject>>& list, int index, bool on, const char* what, int type) {
    // Only the upper end is checked, because the indices come from the table and are not negative.
    if (index < static_cast<int>(list.size())) {
        list[index]->SetActive(on);
        return;
    }
    Debug::LogWarning(fmt::format("weaponManager.ChangeWapon: no {} {} for weapon {}; skipped", what, index, type));
}
}  // namespace

void weaponManager::Describe(Schema<weaponManager>& s) {
    s.Field("HandWeapons", &weaponManager::HandWeapons)
        .Field("envWeapons", &weaponManager::envWeapons)
        .Field("firebtn", &weaponManager::firebtn)
        .Field("attackBtn", &weaponManager::attackBtn);
}

void weaponManager::OnEnable() {
    EventManager::OnWeponTypeChanged.Add<&weaponManager::ChangeWapon>(this);
    EventManager::OnHideWepon.Add<&weaponManager::HideAll>(this);
    // Applied at once, without waiting for an event; enabling the component again also returns to
    // this stored type.
    ChangeWapon(GoToGamePlay::weaponType);
}

void weaponManager::OnDisable() {
    EventManager::OnWeponTypeChanged.Remove<&weaponManager::ChangeWapon>(this);
    EventManager::OnHideWepon.Remove<&weaponManager::HideAll>(this);
}

// A value outside the table leaves nothing in hand and the attack button shown.
void weaponManager::ChangeWapon(WeponType type) {
    // Resetting all entries means the previous weapon need not be remembered, and its world copy
    // reappears by itself.
    for (const Ref<GameObject>& weapon : HandWeapons) weapon->SetActive(false);
    for (const Ref<GameObject>& copy : envWeapons) copy->SetActive(true);
    attackBtn->SetActive(true);
    firebtn->SetActive(false);
    int value = static_cast<int>(type);
    // Checked after the reset and before the table is indexed.
    if (value < 0 || value >= static_cast<int>(kLoadouts.size())) return;
    const Loadout& loadout = kLoadouts[value];
    if (loadout.fires) {
        attackBtn->SetActive(false);
        firebtn->SetActive(true);
    }
    Switch(HandWeapons, loadout.hand, true, "hand weapon", value);
    Switch(envWeapons, loadout.world, false, "world copy", value);
}

// The world copies keep their state.
void weaponManager::HideAll() {
    // Both buttons go, unlike in ChangeWapon, which leaves one of them shown; the next weapon
    // change brings one back.
    attackBtn->SetActive(false);
    firebtn->SetActive(false);
    for (const Ref<GameObject>& weapon : HandWeapons) weapon->SetActive(false);
}

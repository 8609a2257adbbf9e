/*
 * Offers a weapon through a button that is visible while the player is in the trigger zone. The
 * click listener lives from OnEnable to OnDisable, and PickIT passes the configured weapon type to
 * the event manager.
 */
#include "gameplay/Weapons/LouncherPicker.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"

REGISTER_COMPONENT(LouncherPicker);

void LouncherPicker::Describe(Schema<LouncherPicker>& s) {
    s.Field("pickBtn", &LouncherPicker::pickBtn).Field("wepontype", &LouncherPicker::wepontype);
    s.Method("PickIT", &LouncherPicker::PickIT);
}

void LouncherPicker::OnEnable() { pickBtn->onClick.AddListener({this, &LouncherPicker::PickIT}); }

void LouncherPicker::OnDisable() {
    // At a scene change the button may already be gone, and with it the listener.
    if (pickBtn) pickBtn->onClick.RemoveListener({this, &LouncherPicker::PickIT});
}

void LouncherPicker::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) pickBtn->gameObject().SetActive(true);
}

void LouncherPicker::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) pickBtn->gameObject().SetActive(false);
}

void LouncherPicker::PickIT() {
    // Hides the button but leaves the pick-up itself in place, so leaving the zone and entering
    // again offers the same weapon once more.
    pickBtn->gameObject().SetActive(false);
    EventManager::DoFireChangeWeapon(wepontype);
}

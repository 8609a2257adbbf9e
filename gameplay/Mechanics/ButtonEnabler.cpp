/*
 * Ties the button's visibility to the trigger: the player's entry switches it on, the exit
 * switches it off, and colliders with other tags change nothing.
 */
#include "gameplay/Mechanics/ButtonEnabler.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(ButtonEnabler);

void ButtonEnabler::Describe(Schema<ButtonEnabler>& s) { s.Field("myDriveButton", &ButtonEnabler::myDriveButton); }

void ButtonEnabler::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) myDriveButton->SetActive(true);
}

void ButtonEnabler::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) myDriveButton->SetActive(false);
}

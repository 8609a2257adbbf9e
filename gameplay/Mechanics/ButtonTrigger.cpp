/*
 * Shows the button and plays a sound through the shared SoundManager when the player enters, and
 * hides the button on exit.
 */
#include "gameplay/Mechanics/ButtonTrigger.h"

#include "core/Sounds/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(ButtonTrigger);

void ButtonTrigger::Describe(Schema<ButtonTrigger>& s) {
    s.Field("MyButton", &ButtonTrigger::MyButton).Field("isHouseBtn", &ButtonTrigger::isHouseBtn);
}

void ButtonTrigger::OnTriggerEnter(Collider& other) {
    // The house flag returns before the sound as well, so a house button is silent.
    if (!other.CompareTag("Player") || isHouseBtn) return;
    MyButton->SetActive(true);
    SoundManager::Instance->PlayDropInBaskit();
}

void ButtonTrigger::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) MyButton->SetActive(false);
}

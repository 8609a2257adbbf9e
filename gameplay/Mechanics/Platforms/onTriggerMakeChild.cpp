/*
 * Makes the player a child of this transform on entry, so it rides along, and a root object on
 * exit.
 */
#include "gameplay/Mechanics/Platforms/onTriggerMakeChild.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(onTriggerMakeChild);

void onTriggerMakeChild::Describe(Schema<onTriggerMakeChild>&) {}

void onTriggerMakeChild::OnTriggerEnter(Collider& other) {
    // The true keeps the world pose, so the player does not jump.
    if (other.CompareTag("Player")) other.owner().transform().SetParent(&transform(), true);
}

void onTriggerMakeChild::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player")) other.owner().transform().SetParent(nullptr, true);
}

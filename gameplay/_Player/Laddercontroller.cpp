/*
 * Passes trigger contacts on to the player manager: entering a collider tagged LadderTrigger
 * starts ladder mode, leaving one ends it, and other tags are ignored.
 */
#include "gameplay/_Player/Laddercontroller.h"

#include "engine/Schema.h"
#include "engine/physics/Collider.h"
#include "gameplay/_Player/PlayerManager.h"

REGISTER_COMPONENT(Laddercontroller);

void Laddercontroller::Describe(Schema<Laddercontroller>& s) { s.Field("manager", &Laddercontroller::manager); }

void Laddercontroller::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("LadderTrigger")) manager->OnLadder();
}

void Laddercontroller::OnTriggerExit(Collider& other) {
    if (other.CompareTag("LadderTrigger")) manager->ExitLader();
}

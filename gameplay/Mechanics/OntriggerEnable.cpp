/*
 * Applies two object lists when a collider tagged Player enters; leaving undoes nothing.
 */
#include "gameplay/Mechanics/OntriggerEnable.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"

REGISTER_COMPONENT(OntriggerEnable);

void OntriggerEnable::Describe(Schema<OntriggerEnable>& s) {
    s.Field("activeObj", &OntriggerEnable::activeObj).Field("disableObj", &OntriggerEnable::disableObj);
}

void OntriggerEnable::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    for (auto& o : activeObj) o->SetActive(true);
    // Runs second, so an object in both lists ends up off.
    for (auto& o : disableObj) o->SetActive(false);
}

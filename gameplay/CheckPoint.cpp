/*
 * Shows the reached look and plays the sound through ShowReachedLook when the player enters, then
 * switches off the whole object after a delay.
 */
#include "gameplay/CheckPoint.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"
#include "gameplay/ReachedLook.h"

REGISTER_COMPONENT(CheckPoint);

void CheckPoint::Describe(Schema<CheckPoint>& s) {
    s.Field("activateObject", &CheckPoint::activateObject);
    s.Field("deActiveObj", &CheckPoint::deActiveObj);
    s.Field("audio", &CheckPoint::audio);
    s.Method("Disable", &CheckPoint::Disable);
}

void CheckPoint::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    ShowReachedLook(activateObject, deActiveObj, audio);
    // The name is the one registered in Describe; the marker stays visible for 2 seconds.
    Invoke("Disable", kDisableDelay);
}

void CheckPoint::Disable() { gameObject().SetActive(false); }

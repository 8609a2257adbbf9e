/*
 * Reacts to the player entering by swapping the saver's look, playing its sound and handing its
 * index to GoToGamePlay, then switches its own object off after a delay.
 */
#include "gameplay/PositionSaver.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"
#include "gameplay/ReachedLook.h"
#include "gameplay/GoToGamePlay.h"

REGISTER_COMPONENT(PositionSaver);

void PositionSaver::Describe(Schema<PositionSaver>& s) {
    s.Field("posNo", &PositionSaver::posNo);
    s.Field("activateObject", &PositionSaver::activateObject);
    s.Field("deActiveObj", &PositionSaver::deActiveObj);
    s.Field("audio", &PositionSaver::audio);
    s.Method("Disable", &PositionSaver::Disable);
}

void PositionSaver::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    ShowReachedLook(activateObject, deActiveObj, audio);
    // Disable is called by name, so this string must match the one registered in Describe.
    Invoke("Disable", kDisableDelay);
    GoToGamePlay::SetPosNo(posNo);
}

void PositionSaver::Disable() { gameObject().SetActive(false); }

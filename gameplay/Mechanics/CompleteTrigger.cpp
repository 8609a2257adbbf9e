/*
 * Counts and rewards the entry of a collider tagged Car, slows its body and switches to the finish
 * camera, then leaves the clean-up to the timed Celebrate routine. The field rb carries the body
 * from the trigger to that routine.
 */
#include "gameplay/Mechanics/CompleteTrigger.h"

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

REGISTER_COMPONENT(CompleteTrigger);

void CompleteTrigger::Describe(Schema<CompleteTrigger>& s) {
    s.Field("winParticles", &CompleteTrigger::winParticles)
        .Field("ui", &CompleteTrigger::ui)
        .Field("audio", &CompleteTrigger::audio)
        .Field("carCam", &CompleteTrigger::carCam)
        .Field("mycam", &CompleteTrigger::mycam);
}

void CompleteTrigger::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Car")) return;
    ++reached;
    winParticles->SetActive(true);
    audio->Play();
    // A vehicle without a body still earns the camera switch and the coins.
    rb = other.owner().GetComponent<Rigidbody>();
    if (rb) rb->drag = kSlowDrag;
    carCam->SetActive(false);
    mycam->SetActive(true);
    EventManager::DoFireAddcoin(kReward);
    EventManager::DoFireAnimateCoin();
    StartRoutine(Celebrate());
}

Routine CompleteTrigger::Celebrate() {
    co_await WaitForSeconds(2);
    ui->SetActive(false);
    co_await WaitForSeconds(3);
    winParticles->SetActive(false);
    // Reached 2 + 3 = 5 seconds after the entry; the drag becomes a fixed 0.01, not the value the
    // body had before.
    if (rb) rb->drag = kFreeDrag;
    mycam->SetActive(false);
}

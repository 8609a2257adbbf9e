/*
 * Swings the leaf with tweens between a closed rotation stored in Start and a configured open
 * pose; only opening plays the sound. Either turn first kills the tween already running on the
 * leaf, so two never pull at it together.
 */
#include "gameplay/Mechanics/Doors/DoorAutoOpen.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"

REGISTER_COMPONENT(DoorAutoOpen);

namespace {
bool OpensFor(const Collider& other) { return other.CompareTag("Player") || other.CompareTag("DummyPlayer"); }
}  // namespace

void DoorAutoOpen::Describe(Schema<DoorAutoOpen>& s) {
    s.Field("door", &DoorAutoOpen::door)
        .Field("openRotationEuler", &DoorAutoOpen::openRotationEuler)
        .Field("rotateDuration", &DoorAutoOpen::rotateDuration);
}

void DoorAutoOpen::Start() {
    sound = gameObject().GetComponent<AudioSource>();
    if (!door) {
        Debug::LogError("Assign the Door Transform!");
        SetEnabled(false);
        return;
    }
    // Read before any turn, while the leaf still stands closed.
    closedRotation_ = door->rotation();
}

void DoorAutoOpen::OnTriggerEnter(Collider& other) {
    if (!OpensFor(other)) return;
    // Turns from wherever the leaf is, so a door closing on someone opens again.
    Tween::Kill(*door);
    Tween::LocalRotate(*door, openRotationEuler, rotateDuration).SetEase(Ease::OutCubic);
    sound->Play();
}

void DoorAutoOpen::OnTriggerExit(Collider& other) {
    if (!OpensFor(other)) return;
    Tween::Kill(*door);
    // The stored rotation is a world one, hence Rotate here, where the open pose is local and
    // takes LocalRotate. Under a turned parent the two would differ.
    Tween::Rotate(*door, closedRotation_, rotateDuration).SetEase(Ease::InCubic);
}

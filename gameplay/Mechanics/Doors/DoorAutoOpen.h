#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

class AudioSource;
class Transform;

// Swings its door leaf open while the player (or a dummy) stands in the doorway.
class DoorAutoOpen : public Behaviour {
public:
    Ref<Transform> door;          // scene data: the leaf that turns
    Vector3 openRotationEuler;    // scene data: the open pose, local Euler degrees
    float rotateDuration = 0.5f;  // scene data

    static void Describe(Schema<DoorAutoOpen>& s);

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    Quaternion closedRotation_;  // world pose at start
    Ref<AudioSource> sound;      // the source on the door's own object
};

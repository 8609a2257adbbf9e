#pragma once
#include "engine/Behaviour.h"

class AudioSource;
class Rigidbody;

// The finish for a vehicle: particles, the finish camera and 50 coins on every entry.
class CompleteTrigger : public Behaviour {
public:
    Ref<GameObject> winParticles;  // scene data
    Ref<GameObject> ui;            // scene data
    Ref<AudioSource> audio;        // scene data
    Ref<GameObject> carCam;        // scene data: the vehicle's camera
    Ref<GameObject> mycam;         // scene data: the finish camera

    static constexpr int kReward = 50;
    static constexpr float kSlowDrag = 4;
    static constexpr float kFreeDrag = 0.01f;

    // Vehicles that reached a finish in this run, for the run's summary.
    static inline int reached = 0;

    static void Describe(Schema<CompleteTrigger>& s);

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    Routine Celebrate();
    Ref<Rigidbody> rb;  // the vehicle that entered last
};

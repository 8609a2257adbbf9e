#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

class ParticleSystem;

// Plays the particle system of its object while the object moves, stops it when it stands.
class ParticleOnMove : public Behaviour {
public:
    float minMoveThreshold = 0.01f;  // units per frame

    static void Describe(Schema<ParticleOnMove>& s);

protected:
    void Start() override;
    void Update() override;

private:
    Ref<ParticleSystem> ps;
    Vector3 lastPosition;
};

#pragma once
#include "engine/Behaviour.h"

// A volume that moves the tutorial to its step when the player walks in.
class TutorialTrigger : public Behaviour {
public:
    int nextPath = 0;  // scene data

    static void Describe(Schema<TutorialTrigger>& s);

protected:
    void OnTriggerEnter(Collider& other) override;
};

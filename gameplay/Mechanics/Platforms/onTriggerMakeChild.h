#pragma once
#include "engine/Behaviour.h"

// A moving platform: whoever of the player stands on it becomes its child and rides along.
class onTriggerMakeChild : public Behaviour {
public:
    static void Describe(Schema<onTriggerMakeChild>& s);

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

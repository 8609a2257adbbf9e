#pragma once
#include "engine/Behaviour.h"

// Shows its button while the player is near.
class ButtonEnabler : public Behaviour {
public:
    Ref<GameObject> myDriveButton;  // scene data

    static void Describe(Schema<ButtonEnabler>& s);

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

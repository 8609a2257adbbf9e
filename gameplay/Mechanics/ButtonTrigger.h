#pragma once
#include "engine/Behaviour.h"

// Shows its button, with the drop-in-basket sound, while the player is near; a house button
// never shows but is still hidden on the way out.
class ButtonTrigger : public Behaviour {
public:
    Ref<GameObject> MyButton;  // scene data
    bool isHouseBtn = false;   // scene data

    static void Describe(Schema<ButtonTrigger>& s);

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

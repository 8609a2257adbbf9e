#pragma once
#include "engine/Behaviour.h"

class AudioSource;

// A pad that sets the player's jump height; a high one also makes walking as fast as
// sprinting and is used up.
class IncreasePlayerJump : public Behaviour {
public:
    float jumpHeitht = 0;       // scene data
    Ref<GameObject> shoes;      // scene data, may be absent: the visible pickup
    Ref<GameObject> particles;  // scene data
    Ref<AudioSource> source;    // scene data

    static constexpr float kHighJump = 2;        // above this the pad is a pickup
    static constexpr float kWalkSpeed = 2;       // the controller's own walking speed
    static constexpr float kDeActivateDelay = 2;

    static void Describe(Schema<IncreasePlayerJump>& s);

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    void DeActivate();
};

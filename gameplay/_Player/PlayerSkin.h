#pragma once
#include <string>

#include "engine/Behaviour.h"

template <class T>
class Schema;

// A pickup that gives the player another character model, once.
class PlayerSkin : public Behaviour {
public:
    int Skin = 0;                // scene data: the character number given
    std::string UnlockOnReward;  // scene data: the key that remembers the pickup

    static void Describe(Schema<PlayerSkin>& s);

    void SkinUnlocked();

protected:
    void OnTriggerEnter(Collider& other) override;
};

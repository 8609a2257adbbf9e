#pragma once
#include "engine/Behaviour.h"

// Keeps its own transform pointed at the player (full 3-D, world up).
class LookAtPlayer : public Behaviour {
public:
    Ref<Transform> player;  // scene data

    static void Describe(Schema<LookAtPlayer>& s);

protected:
    void Update() override;
};

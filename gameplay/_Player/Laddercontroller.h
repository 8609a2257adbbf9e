#pragma once
#include "engine/Behaviour.h"

template <class T>
class Schema;
class PlayerManager;

// Puts the player into ladder mode while its ladder sensor is inside a ladder volume.
class Laddercontroller : public Behaviour {
public:
    Ref<PlayerManager> manager;  // scene data

    static void Describe(Schema<Laddercontroller>& s);

protected:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

#pragma once
#include "engine/Behaviour.h"

template <class T>
class Schema;

// A player's input device binding. Headless, the only device is the on-screen controls;
// `autoSwitch` says whether the binding may move to another device when one is used.
class PlayerInput : public Behaviour {
public:
    bool autoSwitch = true;  // scene data

    static void Describe(Schema<PlayerInput>& s);
};

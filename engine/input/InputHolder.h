#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

template <class T>
class Schema;

// What the player asks for right now: written by the on-screen controls, read every frame
// by the ThirdPersonController on the same object.
class InputHolder : public Behaviour {
public:
    Vector2 move;   // x sideways, y forward; within the unit disc from a stick
    Vector2 look;
    bool jump = false;    // a jump is wanted; the controller clears it when it takes off
    bool sprint = false;

    static void Describe(Schema<InputHolder>& s);
    // Everything back at rest.
    void Clear();
};

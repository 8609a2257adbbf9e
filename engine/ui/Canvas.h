#pragma once
#include "engine/Behaviour.h"

// The root of a UI tree; nothing is drawn headless. Switched off, it takes no input: its
// buttons cannot be pressed and its sticks and pointer targets get no events.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;  // scene data

    static void Describe(Schema<Canvas>& s);

    // True when a canvas on `object` or one of its parents is switched off.
    static bool Blocks(const GameObject& object);
};

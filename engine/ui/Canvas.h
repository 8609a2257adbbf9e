#pragma once
#include "engine/Behaviour.h"

// The root of a UI tree; nothing is drawn headless.
class Canvas : public Behaviour {
public:
    int sortingOrder = 0;  // scene data

    static void Describe(Schema<Canvas>& s);
};

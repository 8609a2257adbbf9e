#pragma once
#include "engine/Math.h"

// What a pointer (a finger) did, as the UI hands it to OnPointerDown / OnDrag / OnPointerUp.
// Screen pixels, y up.
struct PointerEventData {
    Vector2 position;
    Vector2 delta;  // since the pointer's previous event
    int pointerId = 0;
};

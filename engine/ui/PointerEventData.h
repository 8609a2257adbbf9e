#pragma once
#include "engine/Math.h"

// One pointer event, in screen units.
struct PointerEventData {
    Vector2 position;       // where the pointer is now
    Vector2 delta;          // movement since the last event of this gesture
    Vector2 pressPosition;  // where the gesture began
};

#pragma once
#include "engine/ui/PointerEventData.h"

class GameObject;

// Delivers pointer events to the enabled components of one object (no hit testing
// headless). Nothing happens when the object is not active in the hierarchy.
class PointerEvents {
public:
    static void Down(GameObject& target, const PointerEventData& data);
    static void Drag(GameObject& target, const PointerEventData& data);
    static void Up(GameObject& target, const PointerEventData& data);
};

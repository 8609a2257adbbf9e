#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Rect.h"

template <class T>
class Schema;

// The UI layout next to an object's Transform: anchored position, size and pivot, in UI
// units. The element's world position is its anchored position placed in its parent's space
// (one UI unit per parent unit, the local z kept), read and written here.
class RectTransform : public Component {
public:
    Vector2 anchoredPosition;          // scene data
    Vector2 sizeDelta{100, 100};       // scene data
    Vector2 pivot{0.5f, 0.5f};         // scene data

    static void Describe(Schema<RectTransform>& s);

    // The rectangle in the element's own space: the pivot sits at the origin.
    Rect rect() const { return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y}; }
    // The world point of the anchored position.
    Vector3 position() const;
    // Moves the element there: the anchored position and the Transform's local position follow.
    void SetPosition(Vector3 world);
};

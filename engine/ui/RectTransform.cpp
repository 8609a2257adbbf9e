/*
 * Converts between an element's anchored position and world space through its parent's transform.
 * Without a parent, local and world are the same point.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(RectTransform);

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
}

#include "engine/Transform.h"

Vector3 RectTransform::position() const {
    const Transform& t = transform();
    const Vector3 local{anchoredPosition.x, anchoredPosition.y, t.localPosition().z};
    return t.parent() ? t.parent()->TransformPoint(local) : local;
}

void RectTransform::SetPosition(Vector3 world) {
    Transform& t = transform();
    const Vector3 local = t.parent() ? t.parent()->InverseTransformPoint(world) : world;
    // Both copies are written, since position() takes x and y from anchoredPosition but z from the
    // Transform.
    anchoredPosition = {local.x, local.y};
    t.SetLocalPosition(local);
}

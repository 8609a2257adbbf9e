#include "engine/ui/RectTransform.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(RectTransform);

void RectTransform::Describe(Schema<RectTransform>& s) {
    s.Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
}

Vector3 RectTransform::position() const { return transform().position(); }

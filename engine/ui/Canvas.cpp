#include "engine/ui/Canvas.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(Canvas);

void Canvas::Describe(Schema<Canvas>& s) { s.Field("sortingOrder", &Canvas::sortingOrder); }

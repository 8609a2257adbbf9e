/*
 * Walks from the object itself up through its parents and stops at the first canvas that is
 * switched off; objects without a canvas are passed over.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"

REGISTER_COMPONENT(Canvas);

void Canvas::Describe(Schema<Canvas>& s) { s.Field("sortingOrder", &Canvas::sortingOrder); }

bool Canvas::Blocks(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const Canvas* canvas = t->gameObject().GetComponent<Canvas>();
        if (canvas && !canvas->enabled()) return true;
    }
    return false;
}

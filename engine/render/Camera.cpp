/*
 * Describes a camera's scene fields and finds the main camera by tag.
 */
#include "engine/render/Camera.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"

REGISTER_COMPONENT(Camera);

void Camera::Describe(Schema<Camera>& s) { s.Field("fieldOfView", &Camera::fieldOfView).Field("depth", &Camera::depth); }

// The first match in lookup order wins; `depth` has no say.
Camera* Camera::main() {
    for (GameObject* g : GameObject::FindGameObjectsWithTag("MainCamera"))
        for (Camera* c : g->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

#pragma once
#include "engine/Math.h"
#include "engine/Ref.h"

class Material;

// The scene's sky and ambient light. A scene may name its sky in its settings:
// `"settings": {"skybox": "DaySky"}` (a material).
class RenderSettings {
public:
    static inline Ref<Material> skybox;
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1};
};

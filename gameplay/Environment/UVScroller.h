#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class Material;
class Renderer;

// Slides a texture of its renderer's own material copy at a constant rate; never wraps.
class UVScroller : public Behaviour {
public:
    Ref<Renderer> targetRenderer;  // scene data; none: the scroller does nothing

    std::string textureProperty = "_MainTex";
    float scrollSpeed = 1;                // texture repeats per second
    Vector2 scrollDirection = {0, -1};

    static void Describe(Schema<UVScroller>& s);

protected:
    void Start() override;
    void Update() override;

private:
    Ref<Material> materialInstance;
    Vector2 currentOffset;
};

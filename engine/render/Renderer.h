#pragma once
#include <memory>

#include "engine/Behaviour.h"

class Material;

// Draws nothing; holds the material a mesh would be drawn with.
class Renderer : public Behaviour {
public:
    Ref<Material> sharedMaterial;  // scene data

    Renderer();
    ~Renderer() override;
    static void Describe(Schema<Renderer>& s);

    // This renderer's own copy of its shared material, made on first use ("Name (Instance)");
    // from then on sharedMaterial is that copy, so the other renderers keep the original.
    Material& material();

private:
    std::unique_ptr<Material> instance_;
};

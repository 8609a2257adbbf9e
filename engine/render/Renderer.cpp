/*
 * Gives a renderer its own material copy on demand and keeps sharedMaterial pointing at it.
 */
#include "engine/render/Renderer.h"

#include "engine/Schema.h"
#include "engine/render/Material.h"

REGISTER_COMPONENT(Renderer);

// Defined here because destroying the unique_ptr needs the complete Material type.
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::Describe(Schema<Renderer>& s) { s.Field("sharedMaterial", &Renderer::sharedMaterial); }

Material& Renderer::material() {
    Material* shared = sharedMaterial.TryGet();
    // Assigning another sharedMaterial breaks this match: the next call copies that one and
    // destroys the old copy, ending references to it.
    if (instance_ && shared == instance_.get()) return *instance_;
    instance_ = shared ? shared->Clone(shared->name + " (Instance)") : std::make_unique<Material>();
    if (!shared) instance_->name = "Default (Instance)";
    sharedMaterial = instance_.get();
    return *instance_;
}

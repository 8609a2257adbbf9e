/*
 * Keeps a material's colour, and its textures and offsets in two separate maps by property name.
 */
#include "engine/render/Material.h"

#include "engine/Schema.h"
#include "engine/render/Texture.h"

REGISTER_ASSET(Material, "materials");

void Material::Describe(Schema<Material>& s) {
    s.Field("color", &Material::color).Field("textures", &Material::textures_).Field("offsets", &Material::offsets_);
}

// The maps themselves are copied, so setting a property on the copy leaves this material as it
// was.
std::unique_ptr<Material> Material::Clone(std::string newName) const {
    auto copy = std::make_unique<Material>();
    copy->name = std::move(newName);
    copy->color = color;
    copy->textures_ = textures_;
    copy->offsets_ = offsets_;
    return copy;
}

void Material::SetTexture(const std::string& property, Ref<Texture> texture) { textures_[property] = std::move(texture); }

Texture* Material::GetTexture(const std::string& property) const {
    // Unlike [], find adds no entry for a property that was never set.
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.TryGet();
}

// The property needs no texture for its offset to be kept.
void Material::SetTextureOffset(const std::string& property, Vector2 offset) { offsets_[property] = offset; }

Vector2 Material::GetTextureOffset(const std::string& property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vector2{} : it->second;
}

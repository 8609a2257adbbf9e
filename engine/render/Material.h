#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "engine/Math.h"
#include "engine/Ref.h"

template <class T>
class Schema;
class Texture;

// A material from `assets/materials.json`: a colour, textures and texture offsets by
// property name. Shared by every renderer that names it; Renderer::material() gives a copy.
class Material : public Asset {
public:
    static constexpr const char* kMainTexture = "_MainTex";

    Color color = Color::white();

    static void Describe(Schema<Material>& s);
    // A copy with its own name; the copy shares nothing with this one.
    std::unique_ptr<Material> Clone(std::string name) const;

    void SetTexture(const std::string& property, Ref<Texture> texture);
    Texture* GetTexture(const std::string& property) const;  // nullptr when unset
    void SetTextureOffset(const std::string& property, Vector2 offset);
    Vector2 GetTextureOffset(const std::string& property) const;  // (0, 0) when unset

    Texture* mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTexture, offset); }

private:
    std::map<std::string, Ref<Texture>> textures_;
    std::map<std::string, Vector2> offsets_;
};

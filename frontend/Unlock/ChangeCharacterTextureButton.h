#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class Button;
class GameObject;
class Material;
class Texture;

// A skin station opened by one rewarded ad: each pick puts the next textures on its materials.
class ChangeCharacterTextureButton : public Behaviour {
public:
    std::string unlockItemKey = "unlockItem";
    Ref<Button> pickButton;     // scene data
    Ref<GameObject> videoIcon;  // scene data
    bool Isunlocked = false;
    std::vector<Ref<Material>> materials;  // scene data
    std::vector<Ref<Texture>> textures;    // scene data

    static void Describe(Schema<ChangeCharacterTextureButton>& s);

    void UpdateUI();
    void UnlockWithAd();
    void OnAdWatched();
    void PickObject();
    void ApplyNextTexture();

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool Unlocked() const;
    void Bind();

    size_t appliedTextureIndex = 0;
};

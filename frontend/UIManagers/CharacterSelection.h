#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class Button;
class GameObject;
class Material;
class Text;
class Texture;
class Transform;

// The menu's character stand: browse with wrap-around, buy a locked character with coins or
// one rewarded ad, choose an unlocked one and start the level. Character 0 is always open.
class CharacterSelection : public Behaviour {
public:
    struct CharacterData {
        Ref<GameObject> character;
        Ref<Texture> characterTexture;
        int price = 0;
        static void Describe(Schema<CharacterData>& s);
    };

    Ref<Button> previousBtn;           // scene data
    Ref<Button> nextBtn;               // scene data
    Ref<Button> selectBtn;             // scene data
    Ref<Button> buyBtn;                // scene data
    Ref<Button> getCharacterByAdsBtn;  // scene data
    Ref<Button> BackBtn;               // scene data
    Ref<GameObject> lockIcon;          // scene data
    Ref<GameObject> pricePanel;        // scene data
    Ref<Text> text;                    // scene data
    std::vector<CharacterData> characters;  // scene data
    Ref<Material> charactermaterial;   // scene data
    Ref<Transform> Characterposition;  // scene data
    static constexpr const char* kSelectedKey = "SelectedCharacter";

    static void Describe(Schema<CharacterSelection>& s);

    static std::string CharacterKey(int index);
    static bool IsCharacterUnlocked(int index);
    static void UnlockCharacter(int index);

    void LoadUnlockData();
    void ShowCharacter(int index);
    void OFCharacter();
    void NextCharacter();
    void PreviousCharacter();
    void BuyCharacterWithCoins();
    void UnlockCharacterWithAds();
    void OnWatchAds();
    void SelectCharacter();
    void Back();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int currentIndex = 0;
};

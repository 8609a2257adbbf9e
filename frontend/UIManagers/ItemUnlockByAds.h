#pragma once
#include <string>

#include "engine/Behaviour.h"

template <class T>
class Schema;
class Button;
class GameObject;

// A menu entry locked until an interstitial shown as a reward has played; then it stays
// unlocked for good and its button chooses it.
class ItemUnlockByAds : public Behaviour {
public:
    std::string itemID = "item_1";  // scene data: the entry's store key, int 1 = unlocked
    Ref<Button> actionButton;       // scene data
    Ref<GameObject> unlockImage;    // scene data: shown while locked
    Ref<GameObject> selectImage;    // scene data: shown while unlocked
    Ref<GameObject> nextBtn;        // scene data: shown when the unlocked entry is chosen
    bool isUnlocked = false;        // scene data: preset makes the entry free

    static void Describe(Schema<ItemUnlockByAds>& s);

    void LoadState();
    void UpdateUI();
    void OnButtonClick();
    void SelectItem();
    void ShowRewardedAdToUnlock();
    void OnAdRewarded();

protected:
    void OnEnable() override;
};

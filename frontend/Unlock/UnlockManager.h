#pragma once
#include <string>

#include "core/GameTypes.h"
#include "engine/Behaviour.h"

class Button;
class GameObject;
class Text;
class Transform;

// A weapon station: bought with coins or with a number of rewarded ads counted across runs,
// then its pick button hands the player the weapon.
class UnlockManager : public Behaviour {
public:
    std::string unlockItemKey = "unlockItem";
    std::string adsWatchedKey = "AdsWatchedCount";
    WeponType weponTyp = WeponType::bat;
    Ref<Transform> player;         // scene data
    Ref<Button> pickButton;        // scene data
    Ref<Button> unlockButton;      // scene data
    Ref<Button> Backbutton;        // scene data
    Ref<GameObject> unlockPanel;   // scene data
    Ref<Button> buyWithCoinsBtn;   // scene data
    Ref<Button> unlockWithAdBtn;   // scene data
    Ref<Text> adProgressText;      // scene data
    Ref<Text> coinsText;           // scene data
    int unlockPrice = 500;
    int totalAdsRequired = 3;

    static void Describe(Schema<UnlockManager>& s);

    bool IsUnlocked() const;
    void Unlockbtn();
    void OnUnlockButtonClick();
    void Back();
    void BuyWithCoins();
    void UnlockWithAd();
    void OnAdWatched();
    void UpdateAdProgressText();
    void UpdateUI();
    void PickObject();

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    int AdCount() const;
    void Unlock();
};

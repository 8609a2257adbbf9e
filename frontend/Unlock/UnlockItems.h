#pragma once
#include <string>

#include "core/GameTypes.h"
#include "engine/Behaviour.h"

class Button;
class GameObject;
class ProbesEnabler;

// A station opened by one rewarded ad: its one button asks for the ad while locked and then
// hands out a weapon or switches accessories on the player.
class UnlockItems : public Behaviour {
public:
    std::string unlockItemKey = "unlockItem";
    ItemType ActiveObjects = ItemType::bag;
    ItemType InActiveObjects = ItemType::bag;
    Ref<Button> pickButton;           // scene data
    Ref<GameObject> videoIcon;        // scene data
    bool IsUnlocked = false;
    bool IsWeapon = false;
    WeponType type = WeponType::bat;
    Ref<ProbesEnabler> probesEnabler;  // scene data

    static void Describe(Schema<UnlockItems>& s);

    void UpdateUI();
    void UnlockWithAd();
    void OnAdWatched();
    void PickObject();

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool Unlocked() const;
};

#pragma once
#include <string>

#include "core/Event.h"
#include "core/GameTypes.h"

class Transform;

// The game's one event hub: raisers hold no reference to the components that react.
// Subscribe when enabled, unsubscribe when disabled, with a handler made anew:
//   EventManager::OnAddcoin.Add({this, &coins::AddCoin});
//   EventManager::OnAddcoin.Remove({this, &coins::AddCoin});
// A raise with nobody subscribed is lost.
class EventManager {
public:
    EventManager() = delete;

    // Ad break
    static Event<bool> OnPauseAdBraker;
    static Event<int> OnResetAdsCounter;
    // Vehicle controls (never raised)
    static Event<bool> OnEnableCarUI;
    static Event<bool> OnEnableHarvestor;
    static Event<bool> OnEnableFruitPicker;
    static Event<bool> OnEnableHouseTractor;
    static Event<bool> OnEnableHouserHarvestor;
    static Event<bool> OnEnableHouseFruitPicker;
    // Coins
    static Event<int> OnAddcoin;
    static Event<int> OnDetuctCoin;
    static Event<> OnAnimateCoin;
    // Messages
    static Event<const std::string&> OnShowText;
    static Event<> OnSetTypeText;
    // Panels
    static Event<PanelName, bool> OnShowpanel;
    static Event<PanelName> OnDeactivePanel;
    // Scene loading
    static Event<const std::string&> OnLoadScene;
    // Weapons
    static Event<WeponType> OnWeponTypeChanged;
    static Event<> OnHideWepon;
    // Player
    static Event<> OnPlayerDied;
    static Event<bool> OnEnablePlayerCamera;
    static Event<bool> OnShowPlayerPath;
    // Tutorial
    static Event<int> OnShowPath;
    static Event<> OnCompleteTutorial;
    static Event<Transform*> OnSetDirection;
    static Event<bool> OnShowInventoryPointer;
    static Event<bool> OnShowBaskit;
    static Event<bool> OnshowInstructinPanel;

    // Ad break
    static void DoFirePauseAddBraker(bool puse);
    static void DoFireResetAdsCounter(int counter);
    // Vehicle controls (never raised)
    static void DoFireEnableCarUI(bool set);
    static void DoFireEnableHarvestor(bool set);
    static void DoFireEnableFruitPicker(bool set);
    static void DoFireEnableHouseTractor(bool set);
    static void DoFireEnableHouseHarvestor(bool set);
    static void DoFireEnableHouseFruitPicker(bool set);
    // Coins
    static void DoFireAddcoin(int amount);
    static void DoFireDetuctCoin(int amount);
    static void DoFireAnimateCoin();
    // Messages
    static void DoFireShowMessage(const std::string& msj);
    static void DoFireSetTpingText();
    // Panels
    static void DoFireShowPanel(PanelName panelName, bool deactiveOther);
    static void DoFireDeactivePanel(PanelName panelName);
    // Scene loading
    static void DoFireStartLoading(const std::string& sceneName);
    // Weapons
    static void DoFireChangeWeapon(WeponType wepon);
    static void DoFireHideWeapon();
    // Player
    static void DoFirePlayerDied();
    static void DoFireEnablePlayerCamera(bool isEnable);
    static void DoFireShowPlayerPath(bool isEnable);
    // Tutorial
    static void DoFireShowNextPath(int path);
    static void DoFireCompleteTutorial();
    static void DoFireSetDirection(Transform* positin);
    static void DoFireShowInventoryPointer(bool path);
    static void DoFireShowBaskit(bool path);
    static void DoFireshowInstructinPanel(bool path);
};

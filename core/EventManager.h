#pragma once
#include <string>

#include "core/HubEvent.h"
#include "core/GameTypes.h"

class Transform;

// The game's one event hub: raisers hold no reference to the components that react.
// Subscribe when enabled, unsubscribe when disabled, with a handler made anew:
//   EventManager::OnAddcoin.Add({this, &coins::AddCoin});
//   EventManager::OnAddcoin.Remove({this, &coins::AddCoin});
// Raise only through the DoFire raisers; the handler lists are the hub's own. A raise with
// nobody subscribed is lost.
//
// Main thread only: every add, remove and raise runs on the engine's main thread. A replaced
// handler list is freed as soon as no raise is walking it, which is sound only on one thread;
// debug builds report a call from another thread as an error line and ignore it. Another
// thread (an SDK callback's) hands its raise to MainThread::Post.
class EventManager {
public:
    EventManager() = delete;

    // Ad break
    static HubEvent<bool> OnPauseAdBraker;
    static HubEvent<int> OnResetAdsCounter;
    // Vehicle controls (never raised)
    static HubEvent<bool> OnEnableCarUI;
    static HubEvent<bool> OnEnableHarvestor;
    static HubEvent<bool> OnEnableFruitPicker;
    static HubEvent<bool> OnEnableHouseTractor;
    static HubEvent<bool> OnEnableHouserHarvestor;
    static HubEvent<bool> OnEnableHouseFruitPicker;
    // Coins
    static HubEvent<int> OnAddcoin;
    static HubEvent<int> OnDetuctCoin;
    static HubEvent<> OnAnimateCoin;
    // Messages
    static HubEvent<const std::string&> OnShowText;
    static HubEvent<> OnSetTypeText;
    // Panels
    static HubEvent<PanelName, bool> OnShowpanel;
    static HubEvent<PanelName> OnDeactivePanel;
    // Scene loading
    static HubEvent<const std::string&> OnLoadScene;
    // Weapons
    static HubEvent<WeponType> OnWeponTypeChanged;
    static HubEvent<> OnHideWepon;
    // Player
    static HubEvent<> OnPlayerDied;
    static HubEvent<bool> OnEnablePlayerCamera;
    static HubEvent<bool> OnShowPlayerPath;
    // Tutorial
    static HubEvent<int> OnShowPath;
    static HubEvent<> OnCompleteTutorial;
    static HubEvent<Transform*> OnSetDirection;
    static HubEvent<bool> OnShowInventoryPointer;
    static HubEvent<bool> OnShowBaskit;
    static HubEvent<bool> OnshowInstructinPanel;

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

#pragma once
#include <string>

#include "core/HubEvent.h"
#include "core/GameTypes.h"

class Transform;

// The game's one event hub: raisers hold no reference to the components that react.
// Subscribe when enabled, unsubscribe when disabled, with a handler made anew:
//   EventManager::OnAddcoin.Add<&coins::AddCoin>(this);
//   EventManager::OnAddcoin.Remove<&coins::AddCoin>(this);
// Raise only through the DoFire raisers; the handler lists are the hub's own. A raise with
// nobody subscribed is lost. The raisers are inline, so a raise costs the handlers' calls.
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
    static void DoFirePauseAddBraker(bool puse) { OnPauseAdBraker.Raise(puse); }
    static void DoFireResetAdsCounter(int counter) { OnResetAdsCounter.Raise(counter); }
    // Vehicle controls (never raised)
    static void DoFireEnableCarUI(bool set) { OnEnableCarUI.Raise(set); }
    static void DoFireEnableHarvestor(bool set) { OnEnableHarvestor.Raise(set); }
    static void DoFireEnableFruitPicker(bool set) { OnEnableFruitPicker.Raise(set); }
    static void DoFireEnableHouseTractor(bool set) { OnEnableHouseTractor.Raise(set); }
    static void DoFireEnableHouseHarvestor(bool set) { OnEnableHouserHarvestor.Raise(set); }
    static void DoFireEnableHouseFruitPicker(bool set) { OnEnableHouseFruitPicker.Raise(set); }
    // Coins
    static void DoFireAddcoin(int amount) { OnAddcoin.Raise(amount); }
    static void DoFireDetuctCoin(int amount) { OnDetuctCoin.Raise(amount); }
    static void DoFireAnimateCoin() { OnAnimateCoin.Raise(); }
    // Messages
    static void DoFireShowMessage(const std::string& msj) { OnShowText.Raise(msj); }
    static void DoFireSetTpingText() { OnSetTypeText.Raise(); }
    // Panels
    static void DoFireShowPanel(PanelName panelName, bool deactiveOther) {
        OnShowpanel.Raise(panelName, deactiveOther);
    }
    static void DoFireDeactivePanel(PanelName panelName) { OnDeactivePanel.Raise(panelName); }
    // Scene loading
    static void DoFireStartLoading(const std::string& sceneName) { OnLoadScene.Raise(sceneName); }
    // Weapons
    static void DoFireChangeWeapon(WeponType wepon) { OnWeponTypeChanged.Raise(wepon); }
    static void DoFireHideWeapon() { OnHideWepon.Raise(); }
    // Player
    static void DoFirePlayerDied() { OnPlayerDied.Raise(); }
    static void DoFireEnablePlayerCamera(bool isEnable) { OnEnablePlayerCamera.Raise(isEnable); }
    static void DoFireShowPlayerPath(bool isEnable) { OnShowPlayerPath.Raise(isEnable); }
    // Tutorial
    static void DoFireShowNextPath(int path) { OnShowPath.Raise(path); }
    static void DoFireCompleteTutorial() { OnCompleteTutorial.Raise(); }
    static void DoFireSetDirection(Transform* positin) { OnSetDirection.Raise(positin); }
    static void DoFireShowInventoryPointer(bool path) { OnShowInventoryPointer.Raise(path); }
    static void DoFireShowBaskit(bool path) { OnShowBaskit.Raise(path); }
    static void DoFireshowInstructinPanel(bool path) { OnshowInstructinPanel.Raise(path); }
};

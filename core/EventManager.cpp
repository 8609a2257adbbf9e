#include "core/EventManager.h"

// Constant-initialised, so components registering from static initialisers find them ready.
constinit Event<bool> EventManager::OnPauseAdBraker;
constinit Event<int> EventManager::OnResetAdsCounter;
constinit Event<bool> EventManager::OnEnableCarUI;
constinit Event<bool> EventManager::OnEnableHarvestor;
constinit Event<bool> EventManager::OnEnableFruitPicker;
constinit Event<bool> EventManager::OnEnableHouseTractor;
constinit Event<bool> EventManager::OnEnableHouserHarvestor;
constinit Event<bool> EventManager::OnEnableHouseFruitPicker;
constinit Event<int> EventManager::OnAddcoin;
constinit Event<int> EventManager::OnDetuctCoin;
constinit Event<> EventManager::OnAnimateCoin;
constinit Event<const std::string&> EventManager::OnShowText;
constinit Event<> EventManager::OnSetTypeText;
constinit Event<PanelName, bool> EventManager::OnShowpanel;
constinit Event<PanelName> EventManager::OnDeactivePanel;
constinit Event<const std::string&> EventManager::OnLoadScene;
constinit Event<WeponType> EventManager::OnWeponTypeChanged;
constinit Event<> EventManager::OnHideWepon;
constinit Event<> EventManager::OnPlayerDied;
constinit Event<bool> EventManager::OnEnablePlayerCamera;
constinit Event<bool> EventManager::OnShowPlayerPath;
constinit Event<int> EventManager::OnShowPath;
constinit Event<> EventManager::OnCompleteTutorial;
constinit Event<Transform*> EventManager::OnSetDirection;
constinit Event<bool> EventManager::OnShowInventoryPointer;
constinit Event<bool> EventManager::OnShowBaskit;
constinit Event<bool> EventManager::OnshowInstructinPanel;

void EventManager::DoFirePauseAddBraker(bool puse) { OnPauseAdBraker.Raise(puse); }
void EventManager::DoFireResetAdsCounter(int counter) { OnResetAdsCounter.Raise(counter); }
void EventManager::DoFireEnableCarUI(bool set) { OnEnableCarUI.Raise(set); }
void EventManager::DoFireEnableHarvestor(bool set) { OnEnableHarvestor.Raise(set); }
void EventManager::DoFireEnableFruitPicker(bool set) { OnEnableFruitPicker.Raise(set); }
void EventManager::DoFireEnableHouseTractor(bool set) { OnEnableHouseTractor.Raise(set); }
void EventManager::DoFireEnableHouseHarvestor(bool set) { OnEnableHouserHarvestor.Raise(set); }
void EventManager::DoFireEnableHouseFruitPicker(bool set) { OnEnableHouseFruitPicker.Raise(set); }
void EventManager::DoFireAddcoin(int amount) { OnAddcoin.Raise(amount); }
void EventManager::DoFireDetuctCoin(int amount) { OnDetuctCoin.Raise(amount); }
void EventManager::DoFireAnimateCoin() { OnAnimateCoin.Raise(); }
void EventManager::DoFireShowMessage(const std::string& msj) { OnShowText.Raise(msj); }
void EventManager::DoFireSetTpingText() { OnSetTypeText.Raise(); }
void EventManager::DoFireShowPanel(PanelName panelName, bool deactiveOther) { OnShowpanel.Raise(panelName, deactiveOther); }
void EventManager::DoFireDeactivePanel(PanelName panelName) { OnDeactivePanel.Raise(panelName); }
void EventManager::DoFireStartLoading(const std::string& sceneName) { OnLoadScene.Raise(sceneName); }
void EventManager::DoFireChangeWeapon(WeponType wepon) { OnWeponTypeChanged.Raise(wepon); }
void EventManager::DoFireHideWeapon() { OnHideWepon.Raise(); }
void EventManager::DoFirePlayerDied() { OnPlayerDied.Raise(); }
void EventManager::DoFireEnablePlayerCamera(bool isEnable) { OnEnablePlayerCamera.Raise(isEnable); }
void EventManager::DoFireShowPlayerPath(bool isEnable) { OnShowPlayerPath.Raise(isEnable); }
void EventManager::DoFireShowNextPath(int path) { OnShowPath.Raise(path); }
void EventManager::DoFireCompleteTutorial() { OnCompleteTutorial.Raise(); }
void EventManager::DoFireSetDirection(Transform* positin) { OnSetDirection.Raise(positin); }
void EventManager::DoFireShowInventoryPointer(bool path) { OnShowInventoryPointer.Raise(path); }
void EventManager::DoFireShowBaskit(bool path) { OnShowBaskit.Raise(path); }
void EventManager::DoFireshowInstructinPanel(bool path) { OnshowInstructinPanel.Raise(path); }

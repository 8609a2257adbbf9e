#include "core/EventManager.h"

// Constant-initialised, so components registering from static initialisers find them ready.
constinit HubEvent<bool> EventManager::OnPauseAdBraker;
constinit HubEvent<int> EventManager::OnResetAdsCounter;
constinit HubEvent<bool> EventManager::OnEnableCarUI;
constinit HubEvent<bool> EventManager::OnEnableHarvestor;
constinit HubEvent<bool> EventManager::OnEnableFruitPicker;
constinit HubEvent<bool> EventManager::OnEnableHouseTractor;
constinit HubEvent<bool> EventManager::OnEnableHouserHarvestor;
constinit HubEvent<bool> EventManager::OnEnableHouseFruitPicker;
constinit HubEvent<int> EventManager::OnAddcoin;
constinit HubEvent<int> EventManager::OnDetuctCoin;
constinit HubEvent<> EventManager::OnAnimateCoin;
constinit HubEvent<const std::string&> EventManager::OnShowText;
constinit HubEvent<> EventManager::OnSetTypeText;
constinit HubEvent<PanelName, bool> EventManager::OnShowpanel;
constinit HubEvent<PanelName> EventManager::OnDeactivePanel;
constinit HubEvent<const std::string&> EventManager::OnLoadScene;
constinit HubEvent<WeponType> EventManager::OnWeponTypeChanged;
constinit HubEvent<> EventManager::OnHideWepon;
constinit HubEvent<> EventManager::OnPlayerDied;
constinit HubEvent<bool> EventManager::OnEnablePlayerCamera;
constinit HubEvent<bool> EventManager::OnShowPlayerPath;
constinit HubEvent<int> EventManager::OnShowPath;
constinit HubEvent<> EventManager::OnCompleteTutorial;
constinit HubEvent<Transform*> EventManager::OnSetDirection;
constinit HubEvent<bool> EventManager::OnShowInventoryPointer;
constinit HubEvent<bool> EventManager::OnShowBaskit;
constinit HubEvent<bool> EventManager::OnshowInstructinPanel;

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

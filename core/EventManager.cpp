/*
 * Defines the storage for the hub's static events, each starting with a null handler list. Because
 * `constinit` rejects any initialiser that needs run-time code, a subscriber in another
 * translation unit cannot run ahead of an event's construction. A new event needs its declaration
 * in the class, a definition here with the same argument types, and a DoFire raiser, since
 * HubEvent keeps Raise private.
 */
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
// Handlers receive the raiser's own string by reference, so one that needs the text after the
// raise has to copy it.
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

#pragma once
#include "core/GameTypes.h"
#include "engine/Ref.h"

class GameObject;

// A panel and its name, for a panel switcher; the menu's panels are switched by bound buttons.
struct PanelData {
    Ref<GameObject> panelObject;
    PanelName panelName = PanelName::MainMenu;
};

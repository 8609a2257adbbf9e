#pragma once
#include "engine/Behaviour.h"

// A place for a panel switcher; the menu's panels are switched by bound buttons instead.
class PanelManager : public Behaviour {
public:
    static void Describe(Schema<PanelManager>& s);
};

#include "gameplay/Weapons/ProbesEnabler.h"

#include "engine/Schema.h"
#include "gameplay/GoToGamePlay.h"
#include "gameplay/Weapons/MarkedObjects.h"
#include "gameplay/Weapons/SelectionItem.h"

REGISTER_COMPONENT(ProbesEnabler);

void ProbesEnabler::Describe(Schema<ProbesEnabler>& s) {
    s.Field("Objects", &ProbesEnabler::Objects);
    s.Method("ActiveObj", &ProbesEnabler::ActiveObj).Method("DeActiveObj", &ProbesEnabler::DeActiveObj);
}

// Only switches the choice on: what else is shown at the start is the scene's.
void ProbesEnabler::Start() { ActiveObj(GoToGamePlay::type); }

void ProbesEnabler::ActiveObj(ItemType type) { SwitchMarked(Objects, type, true); }

void ProbesEnabler::DeActiveObj(ItemType type) { SwitchMarked(Objects, type, false); }

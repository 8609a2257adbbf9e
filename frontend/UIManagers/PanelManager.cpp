/*
 * Registers PanelManager with an empty schema: no fields, no bound methods.
 */
#include "frontend/UIManagers/PanelManager.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(PanelManager);

void PanelManager::Describe(Schema<PanelManager>&) {}

/*
 * Wires the two buttons of the exit prompt while it is enabled: yes asks the application to quit,
 * no fires the event that shows the main menu panel.
 */
#include "frontend/UIManagers/Exit.h"

#include "core/EventManager.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Schema.h"
#include "engine/ui/Button.h"

REGISTER_COMPONENT(Exit);

void Exit::Describe(Schema<Exit>& s) { s.Field("yesbtn", &Exit::yesbtn).Field("nobtn", &Exit::nobtn); }

void Exit::OnEnable() {
    yesbtn->onClick.AddListener({this, &Exit::YesClicked});
    nobtn->onClick.AddListener({this, &Exit::NoClicked});
}

// Removes what OnEnable added, skipping a button that is already gone.
void Exit::OnDisable() {
    if (yesbtn) yesbtn->onClick.RemoveListener({this, &Exit::YesClicked});
    if (nobtn) nobtn->onClick.RemoveListener({this, &Exit::NoClicked});
}

void Exit::YesClicked() {
    Debug::Log("Exiting application...");
    Application::Quit();
}

void Exit::NoClicked() {
    Debug::Log("Cancelled exit. Returning to main menu.");
    EventManager::DoFireShowPanel(PanelName::MainMenu, true);
}

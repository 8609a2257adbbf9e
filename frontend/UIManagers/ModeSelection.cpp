/*
 * Binds the mode panel's three buttons while the panel is enabled and turns each click into a
 * panel request. New game and previous game both ask for the player selection and then store 0 or
 * 1 under modeKey; back asks for the main menu and leaves the stored mode alone. The choice is
 * read back through the static CurrentMode, which gives 0 when nothing has been stored.
 */
#include "frontend/UIManagers/ModeSelection.h"

#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/Schema.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"

REGISTER_COMPONENT(ModeSelection);

void ModeSelection::Describe(Schema<ModeSelection>& s) {
    s.Field("newGameBtn", &ModeSelection::newGameBtn)
        .Field("prviousGamebtn", &ModeSelection::prviousGamebtn)
        .Field("backbtn", &ModeSelection::backbtn);
}

int ModeSelection::CurrentMode() { return PlayerPrefs::GetInt(modeKey, 0); }

void ModeSelection::SetCurrentMode(int mode) {
    PlayerPrefs::SetInt(modeKey, mode);
    PlayerPrefs::Save();
}

void ModeSelection::OnEnable() {
    newGameBtn->onClick.AddListener({this, &ModeSelection::OnNewGameClicked});
    prviousGamebtn->onClick.AddListener({this, &ModeSelection::OnPreviousGameClicked});
    backbtn->onClick.AddListener({this, &ModeSelection::OnBackClicked});
}

// Removes the same object and method pairs that OnEnable adds, so the two lists must change
// together. Each reference is tested first, so an empty one is skipped.
void ModeSelection::OnDisable() {
    if (newGameBtn) newGameBtn->onClick.RemoveListener({this, &ModeSelection::OnNewGameClicked});
    if (prviousGamebtn) prviousGamebtn->onClick.RemoveListener({this, &ModeSelection::OnPreviousGameClicked});
    if (backbtn) backbtn->onClick.RemoveListener({this, &ModeSelection::OnBackClicked});
}

void ModeSelection::OnNewGameClicked() {
    // The request goes out before the mode is written, so code run by this event can't rely on
    // CurrentMode being 0 yet.
    EventManager::DoFireShowPanel(PanelName::PlayerSelection, true);
    SetCurrentMode(0);
    Debug::Log("New game");
}

void ModeSelection::OnPreviousGameClicked() {
    EventManager::DoFireShowPanel(PanelName::PlayerSelection, true);
    SetCurrentMode(1);
    Debug::Log("previous game");
}

void ModeSelection::OnBackClicked() { EventManager::DoFireShowPanel(PanelName::MainMenu, true); }

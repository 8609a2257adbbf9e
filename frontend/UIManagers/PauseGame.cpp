/*
 * Binds the pause panel's three buttons while it is enabled and removes the same bindings when it
 * is disabled. Home and restart ask for a scene load by name, the main menu or the level; resume
 * loads nothing and just hides the panel. Home hides it too, after sending its request, while
 * restart leaves it showing.
 */
#include "frontend/UIManagers/PauseGame.h"

#include "core/EventManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/ui/Button.h"

REGISTER_COMPONENT(PauseGame);

void PauseGame::Describe(Schema<PauseGame>& s) {
    s.Field("home", &PauseGame::home).Field("resume", &PauseGame::resume).Field("restart", &PauseGame::restart);
}

void PauseGame::OnEnable() {
    home->onClick.AddListener({this, &PauseGame::OnHomeClicked});
    resume->onClick.AddListener({this, &PauseGame::OnResumeClicked});
    restart->onClick.AddListener({this, &PauseGame::OnRestartClicked});
}

// Must mirror OnEnable pair by pair, or a panel shown again would keep a stale binding beside the
// new one.
void PauseGame::OnDisable() {
    if (home) home->onClick.RemoveListener({this, &PauseGame::OnHomeClicked});
    if (resume) resume->onClick.RemoveListener({this, &PauseGame::OnResumeClicked});
    if (restart) restart->onClick.RemoveListener({this, &PauseGame::OnRestartClicked});
}

void PauseGame::OnHomeClicked() {
    EventManager::DoFireStartLoading("MainMenu");
    gameObject().SetActive(false);
}

void PauseGame::OnResumeClicked() {
    Debug::Log("Resuming game...");
    gameObject().SetActive(false);
}

void PauseGame::OnRestartClicked() {
    Debug::Log("Restarting level...");
    EventManager::DoFireStartLoading("GamePlay");
}

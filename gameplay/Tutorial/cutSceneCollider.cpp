/*
 * Plays a cut-scene on the player's first entry and remembers that in the preferences under a key
 * set in the scene. The listed objects are hidden during the scene and shown afterwards. If the
 * flag is already stored, an entry shows them directly.
 */
#include "gameplay/Tutorial/cutSceneCollider.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"

REGISTER_COMPONENT(cutSceneCollider);

void cutSceneCollider::Describe(Schema<cutSceneCollider>& s) {
    s.Field("cutScene", &cutSceneCollider::cutScene)
        .Field("ActiveObjAfterCutScene", &cutSceneCollider::ActiveObjAfterCutScene)
        .Field("CutSceneTime", &cutSceneCollider::CutSceneTime)
        .Field("maninCamera", &cutSceneCollider::maninCamera)
        .Field("col", &cutSceneCollider::col)
        .Field("cutScenePrefs", &cutSceneCollider::cutScenePrefs);
}

int cutSceneCollider::cutSceneCheck() const { return PlayerPrefs::GetInt(cutScenePrefs, 0); }

void cutSceneCollider::SetCutSceneCheck(int value) {
    PlayerPrefs::SetInt(cutScenePrefs, value);
    PlayerPrefs::Save();
}

void cutSceneCollider::OnTriggerEnter(Collider& other) {
    // Played before: whoever comes by opens the way.
    if (cutSceneCheck() == 1) {
        ShowAfterObjects(true);
        return;
    }
    if (!other.CompareTag("Player")) return;
    // The collider goes off and the flag is stored before the routine starts, so another entry
    // cannot start a second run, and quitting halfway still counts as played.
    col->SetEnabled(false);
    SetCutSceneCheck(1);
    StartRoutine(PlayCutScene());
}

Routine cutSceneCollider::PlayCutScene() {
    ShowAfterObjects(false);
    cutScene->SetActive(true);
    // The main camera is off just for the wait, while the cut-scene object is active.
    maninCamera->SetEnabled(false);
    co_await WaitForSeconds(CutSceneTime);
    cutScene->SetActive(false);
    maninCamera->SetEnabled(true);
    ShowAfterObjects(true);
}

void cutSceneCollider::ShowAfterObjects(bool show) {
    for (auto& o : ActiveObjAfterCutScene) o->SetActive(show);
}

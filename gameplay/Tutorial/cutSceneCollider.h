#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class Camera;

// Plays its cut-scene the first time the player walks in, once for good (the key is stored).
class cutSceneCollider : public Behaviour {
public:
    Ref<GameObject> cutScene;                          // scene data: brings its own view
    std::vector<Ref<GameObject>> ActiveObjAfterCutScene;  // scene data
    float CutSceneTime = 0;                            // scene data
    Ref<Camera> maninCamera;                           // scene data
    Ref<Collider> col;                                 // scene data: this trigger
    std::string cutScenePrefs = "cutScene";            // scene data: triggers with one key share one flag

    // 1 once this cut-scene has played; written with a flush.
    int cutSceneCheck() const;
    void SetCutSceneCheck(int value);

    static void Describe(Schema<cutSceneCollider>& s);

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    void ShowAfterObjects(bool show);
    Routine PlayCutScene();
};

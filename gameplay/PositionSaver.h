#pragma once
#include "engine/Behaviour.h"

class AudioSource;
class GameObject;

// A trigger volume along the level: the player passing it makes its index the respawn point.
// Savers do not compare indices, so the last one passed wins.
class PositionSaver : public Behaviour {
public:
    int posNo = 0;                    // scene data: index into GoToGamePlay.playerStartPos
    Ref<GameObject> activateObject;   // scene data: the look of a reached saver
    Ref<GameObject> deActiveObj;      // scene data: the look of a saver not yet reached
    Ref<AudioSource> audio;           // scene data

    static constexpr float kDisableDelay = 5;

    static void Describe(Schema<PositionSaver>& s);

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    void Disable();
};

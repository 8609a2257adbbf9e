#pragma once
#include "engine/Behaviour.h"

class AudioSource;
class GameObject;

// A marker along the level: the same look and sound as a position saver, and nothing stored.
class CheckPoint : public Behaviour {
public:
    Ref<GameObject> activateObject;   // scene data: the look of a reached marker
    Ref<GameObject> deActiveObj;      // scene data: the look of a marker not yet reached
    Ref<AudioSource> audio;           // scene data

    static constexpr float kDisableDelay = 2;

    static void Describe(Schema<CheckPoint>& s);

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    void Disable();
};

#pragma once
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"

// What savers and checkpoints do when the player reaches them: swap the look, play the sound.
inline void ShowReachedLook(const Ref<GameObject>& activateObject, const Ref<GameObject>& deActiveObj,
                            const Ref<AudioSource>& audio) {
    activateObject->SetActive(true);
    deActiveObj->SetActive(false);
    audio->Play();
}

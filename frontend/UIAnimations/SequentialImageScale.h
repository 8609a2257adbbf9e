#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"

template <class T>
class Schema;
class AudioClip;
class AudioSource;
class RectTransform;
class Transform;

// Pops a list of images in one after another with a sound, then shakes them every few
// seconds and makes an end object grow and shrink, forever; all in real time, so it moves
// on while the game is paused at time scale 0.
class SequentialImageScale : public Behaviour {
public:
    std::vector<Ref<RectTransform>> images;  // scene data
    float scaleDuration = 0.5f;
    float delayBetweenImages = 0.5f;
    Ref<AudioClip> scaleUpSound;              // scene data, optional
    Ref<AudioSource> audioSource;             // scene data, else added
    Ref<Transform> endObject;                 // scene data, optional
    float objectScaleDelay = 5;
    float objectScaleDuration = 1;
    float shakeDuration = 0.5f;
    float shakeStrength = 10;
    float shakeDelay = 3;

    static void Describe(Schema<SequentialImageScale>& s);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    static constexpr float kEndObjectHold = 5;

    Routine ScaleImagesSequentially();
    Routine ShakeImagesWithDelay();
    Routine ScaleEndObjectAndShakeImages();
    Routine ScaleObject(Ref<Transform> target, Vector3 from, Vector3 to, float duration);
};

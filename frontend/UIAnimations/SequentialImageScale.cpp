/*
 * Runs a chain of coroutines begun by OnEnable: the images grow from scale 0 to 1 in list order,
 * then one endless routine shakes them while a second, given an end object, scales it up and down.
 * Progress adds up unscaled frame time. The endless routines begin after the last image has popped
 * and its delay has passed. Awake has to come first, as it fills in the audio source for the pop
 * sound.
 */
#include "frontend/UIAnimations/SequentialImageScale.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Schema.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"

REGISTER_COMPONENT(SequentialImageScale);

void SequentialImageScale::Describe(Schema<SequentialImageScale>& s) {
    s.Field("images", &SequentialImageScale::images)
        .Field("scaleDuration", &SequentialImageScale::scaleDuration)
        .Field("delayBetweenImages", &SequentialImageScale::delayBetweenImages)
        .Field("scaleUpSound", &SequentialImageScale::scaleUpSound)
        .Field("audioSource", &SequentialImageScale::audioSource)
        .Field("endObject", &SequentialImageScale::endObject)
        .Field("objectScaleDelay", &SequentialImageScale::objectScaleDelay)
        .Field("objectScaleDuration", &SequentialImageScale::objectScaleDuration)
        .Field("shakeDuration", &SequentialImageScale::shakeDuration)
        .Field("shakeStrength", &SequentialImageScale::shakeStrength)
        .Field("shakeDelay", &SequentialImageScale::shakeDelay);
}

void SequentialImageScale::Awake() {
    if (!audioSource) audioSource = &gameObject().AddComponent<AudioSource>();
}

void SequentialImageScale::OnEnable() {
    // Hidden at once, because its own routine starts only after the images and objectScaleDelay.
    if (endObject) endObject->SetLocalScale(Vector3{0, 0, 0});
    StartRoutine(ScaleImagesSequentially());
}

Routine SequentialImageScale::ScaleImagesSequentially() {
    for (const Ref<RectTransform>& image : images) {
        image->transform().SetLocalScale(Vector3{0, 0, 0});
        if (scaleUpSound) audioSource->PlayOneShot(scaleUpSound);
        float elapsed = 0;
        while (elapsed < scaleDuration) {
            elapsed += Time::unscaledDeltaTime;
            // With a duration of 0.5 and frames of 0.3 s the ratios are 0.6 and 1.2; the clamp
            // turns the second into 1, so the image does not overshoot. A duration of 0 skips the
            // loop and with it the division.
            const float s = std::clamp(elapsed / scaleDuration, 0.0f, 1.0f);
            image->transform().SetLocalScale(Vector3{s, s, s});
            co_await NextFrame();
        }
        image->transform().SetLocalScale(Vector3{1, 1, 1});
        co_await WaitForSecondsRealtime(delayBetweenImages);
    }
    // Started, not awaited: it never returns, so awaiting it would keep the end object from
    // appearing.
    StartRoutine(ShakeImagesWithDelay());
    co_await WaitForSecondsRealtime(objectScaleDelay);
    if (endObject) StartRoutine(ScaleEndObjectAndShakeImages());
}

Routine SequentialImageScale::ShakeImagesWithDelay() {
    for (;;) {
        // Each burst centres on where the images are as it begins.
        std::vector<Vector3> rest;
        for (const Ref<RectTransform>& image : images) rest.push_back(image->transform().localPosition());
        float elapsed = 0;
        while (elapsed < shakeDuration) {
            for (size_t i = 0; i < images.size(); ++i) {
                const float dx = Random::Range(-shakeStrength, shakeStrength);
                const float dy = Random::Range(-shakeStrength, shakeStrength);
                // Offsets are added to the rest position, not the current one, so the jitter does
                // not add up to a drift. The two lists pair by index, so images must keep its
                // length during a burst.
                images[i]->transform().SetLocalPosition(rest[i] + Vector3{dx, dy, 0});
            }
            elapsed += Time::unscaledDeltaTime;
            co_await NextFrame();
        }
        for (size_t i = 0; i < images.size(); ++i) images[i]->transform().SetLocalPosition(rest[i]);
        co_await WaitForSecondsRealtime(shakeDelay);
    }
}

Routine SequentialImageScale::ScaleEndObjectAndShakeImages() {
    const Vector3 zero{0, 0, 0}, one{1, 1, 1};
    // At the default durations one round takes 1 + 5 + 1 + 5 = 12 s.
    for (;;) {
        co_await ScaleObject(endObject, zero, one, objectScaleDuration);
        co_await WaitForSecondsRealtime(kEndObjectHold);
        co_await ScaleObject(endObject, one, zero, objectScaleDuration);
        co_await WaitForSecondsRealtime(kEndObjectHold);
    }
}

// Time is added before the scale is set, unlike the jelly step.
Routine SequentialImageScale::ScaleObject(Ref<Transform> target, Vector3 from, Vector3 to, float duration) {
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += Time::unscaledDeltaTime;
        target->SetLocalScale(from + (to - from) * std::clamp(elapsed / duration, 0.0f, 1.0f));
        co_await NextFrame();
    }
    // Lands exactly on the target, also when a duration of 0 skipped the loop.
    target->SetLocalScale(to);
}

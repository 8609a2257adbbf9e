/*
 * Builds an endless tween sequence on enable that moves, shakes, scales and tints a UI element.
 * Append starts a stage after the previous one and Join runs alongside the latest, so a cycle has
 * four stages of equal length: with a duration of 0.5 it takes 2 seconds.
 */
#include "frontend/UIAnimations/LoopingAnimation.h"

#include "engine/GameObject.h"
#include "engine/Schema.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiTween.h"

REGISTER_COMPONENT(LoopingAnimation);

void LoopingAnimation::Describe(Schema<LoopingAnimation>& s) {
    s.Field("startColor", &LoopingAnimation::startColor)
        .Field("endColor", &LoopingAnimation::endColor)
        .Field("scaleFactor", &LoopingAnimation::scaleFactor)
        .Field("duration", &LoopingAnimation::duration)
        .Field("jumpHeight", &LoopingAnimation::jumpHeight)
        .Field("shakeStrength", &LoopingAnimation::shakeStrength)
        .Field("shakeVibrato", &LoopingAnimation::shakeVibrato);
}

// Nothing stops an earlier sequence: every enable adds one more on the same element.
void LoopingAnimation::OnEnable() {
    // Needs a RectTransform and an Image on the same object.
    rectTransform = GetComponent<RectTransform>();
    RectTransform& rect = *rectTransform;
    Image& image = *gameObject().GetComponent<Image>();
    // The shake's lambdas run after OnEnable has returned, so they copy this pointer.
    RectTransform* r = &rect;
    // Heights are relative to y at this moment: with y at 20 and jumpHeight 10, the element rises
    // to 30, then heads down to 10.
    const float y0 = rect.anchoredPosition.y;
    const float d = duration;
    Tween::NewSequence()
        .Append(UiTween::AnchorPosY(rect, y0 + jumpHeight, d).SetEase(Ease::OutQuad))
        .Append(UiTween::AnchorPosY(rect, y0 - jumpHeight, d).SetEase(Ease::InQuad))
        .Join(Tween::ShakeAnchorPos(
            rect, [r] { return r->anchoredPosition; }, [r](Vector2 v) { r->anchoredPosition = v; }, d,
            shakeStrength, shakeVibrato, 90, false, true))
        .Join(Tween::Scale(transform(), scaleFactor, d).SetEase(Ease::InOutSine))
        .Append(Tween::Scale(transform(), 1.0f, d).SetEase(Ease::InOutSine))
        .Join(UiTween::ColorOf(image, endColor, d).SetEase(Ease::InOutSine))
        .Append(UiTween::ColorOf(image, startColor, d).SetEase(Ease::InOutSine))
        .SetLoops(-1);
}

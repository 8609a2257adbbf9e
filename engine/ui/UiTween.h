/*
 * Wraps the generic tweens in getter and setter pairs for UI elements. Where an element has
 * accessor methods the lambdas go through them, so clamping and notification still apply during a
 * tween. The lambdas hold plain pointers, which are valid only while the element exists.
 */
#pragma once
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

// Ready-made tweens of UI elements; each element is its tween's target.
namespace UiTween {
inline Tweener AnchorPos(RectTransform& rect, Vector2 end, float duration, bool snapping = false) {
    RectTransform* r = &rect;
    return Tween::AnchorPos(
        rect, [r] { return r->anchoredPosition; }, [r](Vector2 v) { r->anchoredPosition = v; }, end, duration,
        snapping);
}

// The accessors carry the whole Vector2, although only y is given an end value.
inline Tweener AnchorPosY(RectTransform& rect, float endY, float duration, bool snapping = false) {
    RectTransform* r = &rect;
    return Tween::AnchorPosY(
        rect, [r] { return r->anchoredPosition; }, [r](Vector2 v) { r->anchoredPosition = v; }, endY, duration,
        snapping);
}

// The element's world position, through its anchored position.
inline Tweener Move(RectTransform& rect, Vector3 end, float duration) {
    RectTransform* r = &rect;
    return Tween::To<Vector3>([r] { return r->position(); }, [r](Vector3 v) { r->SetPosition(v); }, end, duration)
        .SetTarget(rect);
}

inline Tweener ColorOf(Image& image, Color end, float duration) {
    Image* i = &image;
    return Tween::To<Color>([i] { return i->color; }, [i](Color c) { i->color = c; }, end, duration).SetTarget(image);
}

// Steps go through SetFillAmount, so an easing that overshoots 1 is held at 1.
inline Tweener Fill(Image& image, float end, float duration) {
    Image* i = &image;
    return Tween::To<float>([i] { return i->fillAmount(); }, [i](float f) { i->SetFillAmount(f); }, end, duration)
        .SetTarget(image);
}

// Steps go through SetValue, so onValueChanged fires along the way whenever the clamped value
// changes, not just at the end.
inline Tweener Value(Slider& slider, float end, float duration) {
    Slider* s = &slider;
    return Tween::To<float>([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, end, duration)
        .SetTarget(slider);
}
}  // namespace UiTween

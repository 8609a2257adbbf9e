#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

template <class T>
class Schema;
class RectTransform;

// An endless hop, shake, pulse and colour flash on a UI element, built anew at each enable.
class LoopingAnimation : public Behaviour {
public:
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 0, 0, 1};
    float scaleFactor = 1.2f;
    float duration = 2;
    float jumpHeight = 50;
    float shakeStrength = 10;
    int shakeVibrato = 10;

    static void Describe(Schema<LoopingAnimation>& s);

protected:
    void OnEnable() override;

private:
    Ref<RectTransform> rectTransform;  // taken at each enable
};

#pragma once
#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/Math.h"

class Sprite;

// A UI image: a sprite, a colour and a fill amount kept in [0, 1].
class Image : public Behaviour {
public:
    Ref<Sprite> sprite;            // scene data
    Color color = Color::white();  // scene data

    static void Describe(Schema<Image>& s);

    // Scene values outside [0, 1] read clamped too.
    float fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

#pragma once
#include "engine/Behaviour.h"
#include "engine/Math.h"

class Sprite;

// A UI image: a sprite, a colour and a fill amount kept in [0, 1].
class Image : public Behaviour {
public:
    Ref<Sprite> sprite;            // scene data
    Color color = Color::white();  // scene data

    static void Describe(Schema<Image>& s);

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Schema.h"
#include "engine/ui/Sprite.h"

REGISTER_COMPONENT(Image);

void Image::Describe(Schema<Image>& s) {
    s.Field("sprite", &Image::sprite).Field("color", &Image::color).Field("fillAmount", &Image::fillAmount_);
}

void Image::SetFillAmount(float amount) {
    if (std::isnan(amount)) return;  // a NaN would stick; keep the last good fill
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

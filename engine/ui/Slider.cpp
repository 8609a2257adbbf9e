/*
 * Bounds a slider's value and reports changes to it. The setters for value, range and rounding all
 * end in Store, which clamps, writes and then notifies. value() clamps again on reading, because
 * scene data fills the fields directly and may hold a number outside the range.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(Slider);

Slider::Slider() { onValueChanged.SetOwner(this, "onValueChanged"); }

void Slider::Describe(Schema<Slider>& s) {
    s.Field("onValueChanged", &Slider::onValueChanged)
        .Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_);
    s.Method("SetValue", &Slider::SetValue);
}

float Slider::Clamp(float v) const {
    // A range given upside down still bounds the value.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Write(float v, bool notify) { Store(v, value(), notify); }

void Slider::Store(float v, float before, bool notify) {
    if (std::isnan(v)) return;  // a NaN would pass the clamp and stick
    value_ = Clamp(v);
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    float before = value();
    minValue_ = v;
    Store(value_, before, true);
}

void Slider::SetMaxValue(float v) {
    // Read before the bound changes, because value() clamps against the current range: lowering
    // the maximum from 10 to 5 with 8 stored compares 5 with 8 and notifies.
    float before = value();
    maxValue_ = v;
    Store(value_, before, true);
}

void Slider::SetWholeNumbers(bool on) {
    float before = value();
    wholeNumbers_ = on;
    Store(value_, before, true);
}

float Slider::normalizedValue() const {
    // A range of zero width would divide by zero, so it reads as 0.
    if (minValue_ == maxValue_) return 0;
    return (value() - minValue_) / (maxValue_ - minValue_);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * t); }

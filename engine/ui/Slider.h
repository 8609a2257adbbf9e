#pragma once
#include "engine/Behaviour.h"
#include "engine/ui/UIEvent.h"

// A value in [minValue, maxValue]. Every write is clamped to the range (and rounded with
// wholeNumbers); onValueChanged fires only when the stored value changes.
class Slider : public Behaviour {
public:
    UIEvent<float> onValueChanged;  // scene data: bound calls
    bool interactable = true;       // scene data

    Slider();
    static void Describe(Schema<Slider>& s);

    float value() const { return Clamp(value_); }
    void SetValue(float v) { Write(v, true); }
    void SetValueWithoutNotify(float v) { Write(v, false); }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Changing the range clamps the value again (and notifies when that changes it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

private:
    float Clamp(float v) const;
    void Write(float v, bool notify);
    void Store(float v, float before, bool notify);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

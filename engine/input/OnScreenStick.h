#pragma once
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/input/OnScreenControls.h"

template <class T>
class Schema;

// A thumb stick: the finger's offset from where it went down, over `movementRange` pixels,
// within the unit disc, sent as the move or look input; back to zero when the finger lifts.
class OnScreenStick : public Behaviour {
public:
    Ref<OnScreenControls> controls;  // scene data
    std::string output = "move";     // "move" or "look"
    float movementRange = 50;        // pixels for a full push

    static void Describe(Schema<OnScreenStick>& s);

    // Held at `value` for `seconds` of real time, then released (scripted input).
    void Hold(Vector2 value, float seconds);
    Vector2 value() const { return value_; }

    // Called by the UI's event system.
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Send(Vector2 value);

    Vector2 origin_;
    Vector2 value_;
    bool down_ = false;
    int64_t releaseAtMicros_ = -1;  // of a scripted hold; -1: none
};

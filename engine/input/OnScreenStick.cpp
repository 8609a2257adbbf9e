/*
 * Turns finger drags or a timed scripted hold into a vector no longer than 1 and sends it to the
 * move or look input. A finger going down cancels a pending scripted release, and Update ends a
 * hold once its time is reached. Values go out through Send, which also keeps the latest for
 * value().
 */
#include "engine/input/OnScreenStick.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/ui/PointerEventData.h"
#include "engine/Schema.h"
#include "engine/Time.h"

REGISTER_COMPONENT(OnScreenStick);

void OnScreenStick::Describe(Schema<OnScreenStick>& s) {
    s.Field("controls", &OnScreenStick::controls)
        .Field("output", &OnScreenStick::output)
        .Field("movementRange", &OnScreenStick::movementRange);
}

void OnScreenStick::OnEnable() {
    if (output != "move" && output != "look")
        Debug::LogError(fmt::format("{}: output '{}' is neither \"move\" nor \"look\"; the stick sends nothing",
                                    DebugName(), output));
}

void OnScreenStick::OnDisable() {
    // A stick that goes away lets go, or the player would walk on by himself.
    bool held = down_ || releaseAtMicros_ >= 0 || !(value_ == Vector2::zero());
    // held is worked out before these resets. An idle stick sends nothing, so disabling it does
    // not wipe a value another stick wrote.
    down_ = false;
    releaseAtMicros_ = -1;
    if (held) Send({});
}

void OnScreenStick::Update() {
    // Without the first test, the -1 of no hold would count as due and zero the input every frame.
    if (releaseAtMicros_ >= 0 && Time::unscaledTimeMicros >= releaseAtMicros_) {
        releaseAtMicros_ = -1;
        Send({});
    }
}

void OnScreenStick::Hold(Vector2 value, float seconds) {
    releaseAtMicros_ = Time::unscaledTimeMicros + Time::ToMicros(std::max(0.0f, seconds));
    Send(value.magnitude() > 1 ? value.normalized() : value);
}

void OnScreenStick::OnPointerDown(const PointerEventData& e) {
    down_ = true;
    releaseAtMicros_ = -1;
    origin_ = e.position;
    Send({});
}

void OnScreenStick::OnDrag(const PointerEventData& e) {
    if (!down_) return;
    // With a range of 50, an offset of (60, 80) becomes (1.2, 1.6) and is then shortened to (0.6,
    // 0.8). The floor keeps a zero range from dividing by zero.
    Vector2 offset = (e.position - origin_) / std::max(movementRange, 1e-3f);
    Send(offset.magnitude() > 1 ? offset.normalized() : offset);
}

void OnScreenStick::OnPointerUp(const PointerEventData&) {
    down_ = false;
    Send({});
}

void OnScreenStick::Send(Vector2 value) {
    value_ = value;
    if (output == "move")
        controls->MoveInput(value);
    else if (output == "look")
        controls->LookInput(value);
}

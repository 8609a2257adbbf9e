/*
 * Turns pointer presses into on and off values for the jump or sprint input, sent through the
 * shared controls. down_ remembers an unfinished press, so that it is let go once, by the pointer
 * lifting or by the button being disabled.
 */
#include "engine/input/OnScreenButton.h"

#include <fmt/format.h>

#include "engine/Debug.h"
#include "engine/Schema.h"

REGISTER_COMPONENT(OnScreenButton);

void OnScreenButton::Describe(Schema<OnScreenButton>& s) {
    s.Field("controls", &OnScreenButton::controls).Field("output", &OnScreenButton::output);
}

void OnScreenButton::OnEnable() {
    if (output != "jump" && output != "sprint")
        Debug::LogError(fmt::format("{}: output '{}' is neither \"jump\" nor \"sprint\"; the button sends nothing",
                                    DebugName(), output));
}

void OnScreenButton::OnDisable() {
    // A button hidden under the finger counts as let go.
    if (!down_) return;
    down_ = false;
    Send(false);
}

void OnScreenButton::OnPointerDown(const PointerEventData&) {
    down_ = true;
    Send(true);
}

void OnScreenButton::OnPointerUp(const PointerEventData&) {
    // A release with no press behind it, such as one after OnDisable, must not switch off an input
    // set elsewhere.
    if (!down_) return;
    down_ = false;
    Send(false);
}

void OnScreenButton::Send(bool pressed) {
    if (output == "jump")
        controls->JumpInput(pressed);
    else if (output == "sprint")
        controls->SprintInput(pressed);
}

/*
 * Hands one pointer event to an object's behaviours through DeliverHook, giving it the hook's name
 * and a callback that passes the data on. Down and Drag first ask Canvas whether the target is
 * blocked; Up skips that check.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/BehaviourHooks.h"
#include "engine/ui/Canvas.h"

using detail::BehaviourHooks;
using detail::DeliverHook;

void PointerEvents::Down(GameObject& target, const PointerEventData& data) {
    if (Canvas::Blocks(target)) return;
    DeliverHook(target, "OnPointerDown", [&](Behaviour& b) { BehaviourHooks::PointerDown(b, data); });
}

void PointerEvents::Drag(GameObject& target, const PointerEventData& data) {
    if (Canvas::Blocks(target)) return;
    DeliverHook(target, "OnDrag", [&](Behaviour& b) { BehaviourHooks::Drag(b, data); });
}

// A finger lifted always lets go, so nothing stays held under a canvas switched off.
void PointerEvents::Up(GameObject& target, const PointerEventData& data) {
    DeliverHook(target, "OnPointerUp", [&](Behaviour& b) { BehaviourHooks::PointerUp(b, data); });
}

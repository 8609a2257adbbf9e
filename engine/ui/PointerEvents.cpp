#include "engine/ui/PointerEvents.h"

#include "engine/BehaviourHooks.h"

using detail::BehaviourHooks;
using detail::DeliverHook;

void PointerEvents::Down(GameObject& target, const PointerEventData& data) {
    DeliverHook(target, "OnPointerDown", [&](Behaviour& b) { BehaviourHooks::PointerDown(b, data); });
}

void PointerEvents::Drag(GameObject& target, const PointerEventData& data) {
    DeliverHook(target, "OnDrag", [&](Behaviour& b) { BehaviourHooks::Drag(b, data); });
}

void PointerEvents::Up(GameObject& target, const PointerEventData& data) {
    DeliverHook(target, "OnPointerUp", [&](Behaviour& b) { BehaviourHooks::PointerUp(b, data); });
}

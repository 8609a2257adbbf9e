#pragma once
#include "engine/Behaviour.h"

namespace detail {
// Lets engine systems (physics, UI) call the event hooks of a Behaviour; they guard each call.
struct BehaviourHooks {
    static void TriggerEnter(Behaviour& b, Collider& other) { b.OnTriggerEnter(other); }
    static void TriggerExit(Behaviour& b, Collider& other) { b.OnTriggerExit(other); }
    static void CollisionEnter(Behaviour& b, const Collision& c) { b.OnCollisionEnter(c); }
    static void PointerDown(Behaviour& b, const PointerEventData& e) { b.OnPointerDown(e); }
    static void Drag(Behaviour& b, const PointerEventData& e) { b.OnDrag(e); }
    static void PointerUp(Behaviour& b, const PointerEventData& e) { b.OnPointerUp(e); }
};
}  // namespace detail

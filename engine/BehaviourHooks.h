#pragma once
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Ref.h"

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

// Calls `hook` on each enabled Behaviour of `target`, each in the guard as `callback`.
// Handlers may add or destroy components, so the receivers are taken first, as handles;
// the delivery ends once `stillWanted()` turns false (asked before each receiver).
template <class Hook, class Wanted>
void DeliverHook(GameObject& target, const char* callback, const Hook& hook, const Wanted& stillWanted) {
    if (!target.IsAlive() || !target.activeInHierarchy()) return;
    const auto& components = target.components();
    std::vector<Ref<Behaviour>> receivers;  // one allocation, and none without a receiver
    for (const auto& c : components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive()) {
            if (receivers.empty()) receivers.reserve(components.size());
            receivers.emplace_back(b);
        }
    for (const Ref<Behaviour>& r : receivers) {
        if (!stillWanted()) return;
        Behaviour* b = r.TryGet();
        if (b && b->isActiveAndEnabled()) Guarded(b, callback, [&] { hook(*b); });
    }
}

template <class Hook>
void DeliverHook(GameObject& target, const char* callback, const Hook& hook) {
    DeliverHook(target, callback, hook, [] { return true; });
}
}  // namespace detail

#include "engine/ui/PointerEvents.h"

#include <vector>

#include "engine/BehaviourHooks.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"

namespace {
// Handlers may add or destroy components, so the receivers are taken first, as handles.
std::vector<Ref<Behaviour>> Receivers(GameObject& target) {
    std::vector<Ref<Behaviour>> out;
    if (!target.IsAlive() || !target.activeInHierarchy()) return out;
    for (Behaviour* b : target.GetComponents<Behaviour>()) out.emplace_back(b);
    return out;
}

template <class F>
void Deliver(GameObject& target, const char* callback, F&& hook) {
    for (const Ref<Behaviour>& r : Receivers(target)) {
        Behaviour* b = r.TryGet();
        if (b && b->isActiveAndEnabled()) Guarded(b, callback, [&] { hook(*b); });
    }
}
}  // namespace

void PointerEvents::Down(GameObject& target, const PointerEventData& data) {
    Deliver(target, "OnPointerDown", [&](Behaviour& b) { detail::BehaviourHooks::PointerDown(b, data); });
}

void PointerEvents::Drag(GameObject& target, const PointerEventData& data) {
    Deliver(target, "OnDrag", [&](Behaviour& b) { detail::BehaviourHooks::Drag(b, data); });
}

void PointerEvents::Up(GameObject& target, const PointerEventData& data) {
    Deliver(target, "OnPointerUp", [&](Behaviour& b) { detail::BehaviourHooks::PointerUp(b, data); });
}

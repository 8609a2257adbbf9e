#pragma once
#include <deque>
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

// A receivers list lent for one delivery. Deliveries nest (a handler may cause another), so
// each depth has its own; the lists keep their capacity, so a delivery allocates nothing.
class Receivers {
public:
    Receivers() : list_(Borrow()) {}
    ~Receivers() {
        list_.clear();  // the handles go, so dead objects' life blocks aren't held
        --Depth();
    }
    Receivers(const Receivers&) = delete;
    Receivers& operator=(const Receivers&) = delete;
    std::vector<Ref<Behaviour>>& list() { return list_; }

private:
    static size_t& Depth() {
        static size_t depth = 0;
        return depth;
    }
    static std::vector<Ref<Behaviour>>& Borrow() {
        static std::deque<std::vector<Ref<Behaviour>>> lists;  // a deque: lent lists never move
        size_t depth = Depth()++;
        if (depth == lists.size()) lists.emplace_back();
        return lists[depth];
    }
    std::vector<Ref<Behaviour>>& list_;
};

// Calls `hook` on each enabled Behaviour of `target`, each in the guard as `callback`.
// Handlers may add or destroy components, so the receivers are taken first, as handles;
// the delivery ends once `stillWanted()` turns false (asked before each receiver).
template <class Hook, class Wanted>
void DeliverHook(GameObject& target, const char* callback, const Hook& hook, const Wanted& stillWanted) {
    if (!target.IsAlive() || !target.activeInHierarchy()) return;
    Receivers lent;
    std::vector<Ref<Behaviour>>& receivers = lent.list();
    for (const auto& c : target.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsAlive()) receivers.emplace_back(b);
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

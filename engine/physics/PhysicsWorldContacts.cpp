// Contacts: after each step, which pairs of colliders touch and the callbacks that follow.
// The touching pairs are read from Bullet's manifolds, keyed by the two colliders' ids (lower
// first; an id is new for every enabling) and sorted by key. The old and the new list are
// diffed in one walk: trigger pairs gone exit, trigger pairs new enter, solid pairs new hit.
// Callbacks may switch colliders off, so each event is checked again before every delivery
// (both colliders still there and, unless it is an exit, the pair still touching).
#include <algorithm>

#include "engine/BehaviourHooks.h"
#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace detail {
namespace {
// Solid pairs count as touching within this gap; trigger pairs only when they overlap.
constexpr float kTouchGap = 0.02f;
}  // namespace

bool PhysicsWorld::Touching(PairKey key) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, const PairKey& k) { return p.key < k; });
    return it != pairs_.end() && it->key == key;
}

void PhysicsWorld::DispatchContacts() {
    now_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        ColliderBody* a = BodyOf(m->getBody0());
        ColliderBody* b = BodyOf(m->getBody1());
        if (!a || !b) continue;
        bool trigger = a->trigger || b->trigger;
        if (!trigger && !a->dynamic && !b->dynamic) continue;
        // Bullet keeps a pair's old points until its lazy pair cleanup; a collider teleported
        // straight through leaves one that still reads as deep: apart boxes cannot touch.
        const btBroadphaseProxy* pa = m->getBody0()->getBroadphaseHandle();
        const btBroadphaseProxy* pb = m->getBody1()->getBroadphaseHandle();
        if (!pa || !pb || !TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax)) continue;
        float gap = trigger ? 0.0f : kTouchGap;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > gap) continue;
            bool swap = a->id > b->id;
            Touch t{trigger, FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f)};
            now_.push_back({swap ? PairKey{b->id, a->id} : PairKey{a->id, b->id}, t, i});
            break;
        }
    }
    std::sort(now_.begin(), now_.end(),
              [](const Pair& x, const Pair& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    now_.erase(std::unique(now_.begin(), now_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               now_.end());

    // Both lists are sorted: one walk finds what ended and what began.
    events_.clear();
    auto before = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    for (auto o = pairs_.begin(), c = now_.begin(); o != pairs_.end(); ++o) {
        c = std::lower_bound(c, now_.end(), *o, before);
        if (o->touch.trigger && (c == now_.end() || c->key != o->key)) events_.push_back({Event::Exit, o->key, o->touch});
    }
    for (auto c = now_.begin(), o = pairs_.begin(); c != now_.end(); ++c) {
        o = std::lower_bound(o, pairs_.end(), *c, before);
        if (o == pairs_.end() || o->key != c->key)
            events_.push_back({c->touch.trigger ? Event::Enter : Event::Hit, c->key, c->touch});
    }
    pairs_.swap(now_);

    // By index: callbacks may drop pairs, never start another dispatch.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        auto valid = [&, e] {
            if (!byId_.contains(e.key.first) || !byId_.contains(e.key.second)) return false;
            return e.kind == Event::Exit || Touching(e.key);
        };
        for (int side = 0; side < 2; ++side) {
            if (!valid()) break;
            ColliderBody* self = byId_[side == 0 ? e.key.first : e.key.second];
            ColliderBody* other = byId_[side == 0 ? e.key.second : e.key.first];
            Collider& otherCollider = *other->collider;
            GameObject& target = self->collider->gameObject();
            if (e.kind == Event::Enter) {
                DeliverHook(target, "OnTriggerEnter", [&](Behaviour& b) { BehaviourHooks::TriggerEnter(b, otherCollider); },
                            valid);
            } else if (e.kind == Event::Exit) {
                DeliverHook(target, "OnTriggerExit", [&](Behaviour& b) { BehaviourHooks::TriggerExit(b, otherCollider); },
                            valid);
            } else {
                Collision c;
                c.collider = &otherCollider;
                c.rigidbody = otherCollider.attachedRigidbody();
                c.point = e.touch.point;
                c.normal = side == 0 ? e.touch.normal : -e.touch.normal;
                c.relativeVelocity = FromBt(other->body->getLinearVelocity() - self->body->getLinearVelocity());
                DeliverHook(target, "OnCollisionEnter", [&](Behaviour& b) { BehaviourHooks::CollisionEnter(b, c); },
                            valid);
            }
        }
    }
}

}  // namespace detail

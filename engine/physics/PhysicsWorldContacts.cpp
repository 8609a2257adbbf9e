// Contacts: after each step, which pairs of colliders touch and the callbacks that follow.
// Pairs are keyed by the two colliders' ids (lower first; an id is new for every enabling).
// Trigger pairs come from triggers_, which hears of every overlap that begins or ends; solid
// pairs are read from Bullet's manifolds, sorted by key and diffed with the last step's in one
// walk: solid pairs new hit. Exits go first, then enters and hits by key. Callbacks may switch
// colliders off, so each event is checked again before every delivery (both colliders still
// there and, for a hit, the pair still touching).
#include <algorithm>

#include "engine/BehaviourHooks.h"
#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace detail {
namespace {
// Solid pairs count as touching within this gap (trigger pairs only when they overlap).
constexpr float kTouchGap = 0.02f;
}  // namespace

bool PhysicsWorld::Touching(PairKey key) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, const PairKey& k) { return p.key < k; });
    return it != pairs_.end() && it->key == key;
}

void PhysicsWorld::DispatchContacts() {
    RetestStillPairs();
    now_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        ColliderBody* a = BodyOf(m->getBody0());
        ColliderBody* b = BodyOf(m->getBody1());
        if (!a || !b || a->trigger || b->trigger || (!a->dynamic && !b->dynamic)) continue;
        // Bullet keeps a pair's old points until its lazy pair cleanup; a collider teleported
        // straight through leaves one that still reads as deep: apart boxes cannot touch.
        if (!m->getBody0()->getBroadphaseHandle() || !m->getBody1()->getBroadphaseHandle() || !BoxesMeet(*a, *b)) continue;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchGap) continue;
            bool swap = a->id > b->id;
            Touch t{FromBt(pt.getPositionWorldOnB()), FromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f)};
            now_.push_back({swap ? PairKey{b->id, a->id} : PairKey{a->id, b->id}, t, i});
            break;
        }
    }
    std::sort(now_.begin(), now_.end(),
              [](const Pair& x, const Pair& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    now_.erase(std::unique(now_.begin(), now_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
               now_.end());

    // Both lists are sorted: one walk finds the solid pairs that began. Trigger changes come by key.
    events_.clear();
    const std::vector<TriggerPairs::Change>& changes = triggers_.TakeChanges();
    for (const TriggerPairs::Change& c : changes)
        if (!c.overlapping) events_.push_back({Event::Exit, c.key, {}});
    auto before = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    auto enter = changes.begin();
    auto enterUpTo = [&](const PairKey* key) {  // the trigger enters before `key` (all, at nullptr)
        for (; enter != changes.end() && (!key || enter->key < *key); ++enter)
            if (enter->overlapping) events_.push_back({Event::Enter, enter->key, {}});
    };
    for (auto c = now_.begin(), o = pairs_.begin(); c != now_.end(); ++c) {
        o = std::lower_bound(o, pairs_.end(), *c, before);
        if (o != pairs_.end() && o->key == c->key) continue;
        enterUpTo(&c->key);
        events_.push_back({Event::Hit, c->key, c->touch});
    }
    enterUpTo(nullptr);
    pairs_.swap(now_);

    // By index: callbacks may drop pairs, never start another dispatch.
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event e = events_[i];
        auto valid = [&, e] {
            if (!byId_.contains(e.key.first) || !byId_.contains(e.key.second)) return false;
            return e.kind != Event::Hit || Touching(e.key);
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

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/BehaviourHooks.h"
#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace detail {
REGISTER_ENGINE_SYSTEM(PhysicsWorld, SystemSlot::Physics);

namespace {
btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

ColliderBody* BodyOf(const btCollisionObject* o) { return static_cast<ColliderBody*>(o->getUserPointer()); }

// Longest Bullet step: bigger frames are cut into equal parts, so fast bodies don't tunnel.
constexpr float kMaxStep = 1.0f / 60;
constexpr int kMaxSteps = 8;
// Solid pairs count as touching within this gap; trigger pairs only when they overlap.
constexpr float kTouchGap = 0.02f;

// Pairs worth the narrow phase: something about them can be reported or resolved.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->trigger || b->trigger) return true;
        if (!a->dynamic && !b->dynamic) return false;
        // A character's own limbs (a ragdoll) fall through its capsule instead of bursting out.
        if (a->character && b->collider->transform().IsChildOf(a->collider->transform())) return false;
        if (b->character && a->collider->transform().IsChildOf(b->collider->transform())) return false;
        return true;
    }
};

// The body that drives this collider: the Rigidbody on its own object, when this is the
// first enabled collider there (the others follow the object's transform). A character
// controller is moved by its Move only.
Rigidbody* OwnRigidbody(const Collider& c) {
    auto driven = [](const Collider* k) {
        return k && k->IsAlive() && k->enabled() && !dynamic_cast<const CharacterController*>(k);
    };
    if (!driven(&c)) return nullptr;
    const GameObject& g = c.gameObject();
    Rigidbody* rb = g.GetComponent<Rigidbody>();
    if (!rb || !rb->isActiveAndEnabled()) return nullptr;
    for (const auto& comp : g.components())
        if (auto* other = dynamic_cast<const Collider*>(comp.get()); driven(other)) return other == &c ? rb : nullptr;
    return nullptr;
}

template <typename Valid, typename Call>
void Deliver(GameObject& target, const Valid& stillValid, const Call& call, const char* name) {
    std::vector<Behaviour*> receivers;
    for (const auto& c : target.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.push_back(b);
    for (Behaviour* b : receivers) {
        if (!stillValid()) return;
        if (!b->IsAlive() || !b->isActiveAndEnabled()) continue;
        Guarded(b, name, [&] { call(*b); });
    }
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()) {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
    current_ = this;
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& b : bodies_) {
        world_->removeRigidBody(b->body.get());
        b->collider->body_ = nullptr;
    }
    bodies_.clear();
    if (current_ == this) current_ = nullptr;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.body_) return;
    auto owned = std::make_unique<ColliderBody>();
    ColliderBody& b = *owned;
    b.collider = &c;
    b.id = nextId_++;
    b.index = bodies_.size();
    c.body_ = &b;
    bodies_.push_back(std::move(owned));
    byId_[b.id] = &b;
    b.rigidbody = OwnRigidbody(c);
    rigidbodiesChanged_ = true;  // another collider of the object may hand over the body
    Rebuild(b);
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderBody* b = c.body_;
    if (!b) return;
    // Dropped without an exit: a disabled collider is simply gone.
    uint64_t id = b->id;
    std::erase_if(pairs_, [id](const Pair& p) { return p.key.first == id || p.key.second == id; });
    if (b->body) world_->removeRigidBody(b->body.get());
    byId_.erase(b->id);
    c.body_ = nullptr;
    rigidbodiesChanged_ = true;
    size_t i = b->index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
}

// Makes the Bullet body match the collider: shape, scale, trigger flag and mode.
void PhysicsWorld::Rebuild(ColliderBody& b) {
    Collider& c = *b.collider;
    if (b.body) world_->removeRigidBody(b.body.get());
    Transform& t = c.transform();
    b.key = c.Key();
    b.scale = t.lossyScale();
    b.trigger = c.isTrigger;
    b.dynamic = b.rigidbody && !b.rigidbody->isKinematic;
    b.character = dynamic_cast<const CharacterController*>(&c) != nullptr;
    b.shape.reset(c.MakeShape(Abs(b.scale)));
    float mass = b.dynamic ? std::max(b.rigidbody->mass, 1e-4f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (b.dynamic) b.shape->calculateLocalInertia(mass, inertia);
    if (b.body) {
        b.body->setCollisionShape(b.shape.get());
        b.body->setMassProps(mass, inertia);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
    }
    int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                btCollisionObject::CF_STATIC_OBJECT |
                                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!b.dynamic)
        flags |= b.rigidbody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.body->setCollisionFlags(flags);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setDamping(0, 0);
    b.body->setAngularFactor(b.dynamic && b.rigidbody->freezeRotation ? 0.0f : 1.0f);
    b.pose = t.position();
    b.rotation = t.rotation();
    btTransform pose(ToBt(b.rotation), ToBt(b.pose + b.rotation * Vector3::Scale(b.scale, c.ShapeCenter())));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (b.dynamic) {
        b.body->setLinearVelocity(ToBt(b.rigidbody->velocity_));
        b.body->setAngularVelocity(ToBt(b.rigidbody->angularVelocity_));
    } else {
        b.body->setLinearVelocity({0, 0, 0});
        b.body->setAngularVelocity({0, 0, 0});
    }
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    Wake(b);
}

// Bodies under physics never sleep; the others are awake for the step after they move, so a
// pair of still colliders keeps its last contact state without being tested again.
void PhysicsWorld::Wake(ColliderBody& b) {
    b.moved = true;
    b.body->forceActivationState(b.dynamic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
}

void PhysicsWorld::SleepStill() {
    for (auto& b : bodies_) {
        if (b->dynamic) continue;
        if (b->moved)
            b->moved = false;
        else if (b->body->getActivationState() != ISLAND_SLEEPING)
            b->body->forceActivationState(ISLAND_SLEEPING);
    }
}

void PhysicsWorld::RefreshRigidbodies() {
    if (!rigidbodiesChanged_) return;
    rigidbodiesChanged_ = false;
    for (auto& b : bodies_) b->rigidbody = OwnRigidbody(*b->collider);
}

// Before a step: the transform wins for static and kinematic colliders and for teleports.
void PhysicsWorld::Sync(ColliderBody& b) {
    Collider& c = *b.collider;
    bool dynamic = b.rigidbody && !b.rigidbody->isKinematic;
    Transform& t = c.transform();
    if (dynamic != b.dynamic || c.isTrigger != b.trigger || c.Key() != b.key || t.lossyScale() != b.scale) {
        Rebuild(b);
        return;
    }
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (p == b.pose && q == b.rotation) return;
    b.pose = p;
    b.rotation = q;
    btTransform pose(ToBt(q), ToBt(p + q * Vector3::Scale(b.scale, c.ShapeCenter())));
    b.body->setWorldTransform(pose);
    if (b.dynamic) b.body->setInterpolationWorldTransform(pose);
    Wake(b);
}

void PhysicsWorld::SyncNow(ColliderBody& b) {
    Sync(b);
    world_->updateSingleAabb(b.body.get());
}

void PhysicsWorld::Integrate(float dt) {
    for (auto& b : bodies_) {
        if (!b->dynamic) continue;
        Rigidbody& rb = *b->rigidbody;
        if (rb.mass != b->body->getMass() && rb.mass > 0) {
            btVector3 inertia;
            b->shape->calculateLocalInertia(rb.mass, inertia);
            b->body->setMassProps(rb.mass, inertia);
        }
        b->body->setGravity(rb.useGravity ? ToBt(gravity_) : btVector3(0, 0, 0));
        b->body->setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
        b->body->setLinearVelocity(ToBt(rb.velocity_ + rb.pendingAcceleration_ * dt));
        b->body->setAngularVelocity(ToBt(rb.angularVelocity_));
        rb.pendingAcceleration_ = {};
    }
    int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxStep)), 1, kMaxSteps);
    float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        world_->stepSimulation(h, 0, h);
        for (auto& b : bodies_) {
            if (!b->dynamic) continue;
            // Own damping, so drag above 1 means what the game means (4 slows a car hard).
            const Rigidbody& rb = *b->rigidbody;
            b->body->setLinearVelocity(b->body->getLinearVelocity() / (1 + h * std::max(0.0f, rb.drag)));
            b->body->setAngularVelocity(b->body->getAngularVelocity() / (1 + h * std::max(0.0f, rb.angularDrag)));
        }
    }
    // After a step: bodies under physics write their transforms.
    for (auto& b : bodies_) {
        if (!b->dynamic) continue;
        Rigidbody& rb = *b->rigidbody;
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
        const btTransform& pose = b->body->getWorldTransform();
        Quaternion q = FromBt(pose.getRotation());
        Vector3 p = FromBt(pose.getOrigin()) - q * Vector3::Scale(b->scale, b->collider->ShapeCenter());
        Transform& t = b->collider->transform();
        t.SetPositionAndRotation(p, q);
        b->pose = t.position();
        b->rotation = t.rotation();
    }
}

void PhysicsWorld::FrameStart() {
    float dt = Time::deltaTime;
    if (dt <= 0) return;  // paused: nothing moves, nothing new touches
    RefreshRigidbodies();
    for (size_t i = 0; i < bodies_.size(); ++i) Sync(*bodies_[i]);
    Integrate(dt);
    SleepStill();
    DispatchContacts();
}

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
                Deliver(target, valid, [&](Behaviour& b) { BehaviourHooks::TriggerEnter(b, otherCollider); },
                        "OnTriggerEnter");
            } else if (e.kind == Event::Exit) {
                Deliver(target, valid, [&](Behaviour& b) { BehaviourHooks::TriggerExit(b, otherCollider); },
                        "OnTriggerExit");
            } else {
                Collision c;
                c.collider = &otherCollider;
                c.rigidbody = otherCollider.attachedRigidbody();
                c.point = e.touch.point;
                c.normal = side == 0 ? e.touch.normal : -e.touch.normal;
                c.relativeVelocity = FromBt(other->body->getLinearVelocity() - self->body->getLinearVelocity());
                Deliver(target, valid, [&](Behaviour& b) { BehaviourHooks::CollisionEnter(b, c); },
                        "OnCollisionEnter");
            }
        }
    }
}

namespace {
bool Solid(const ColliderBody* b) { return b && !b->collider->isTrigger; }

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask mask, const std::vector<const ColliderBody*>& inside)
        : ClosestRayResultCallback(from, to), mask_(mask), inside_(inside) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!Solid(b) || !mask_.Contains(b->collider->gameObject().layer)) return false;
        return std::find(inside_.begin(), inside_.end(), b) == inside_.end();
    }
    LayerMask mask_;
    const std::vector<const ColliderBody*>& inside_;
};

// Which solid colliders hold a point.
struct InsideCallback : btCollisionWorld::ContactResultCallback {
    InsideCallback(LayerMask mask, std::vector<const ColliderBody*>& found) : mask_(mask), found(found) { found.clear(); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return Solid(b) && mask_.Contains(b->collider->gameObject().layer);
    }
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (pt.getDistance() > 0) return 0;
        for (const btCollisionObjectWrapper* w : {w0, w1})
            if (auto* b = BodyOf(w->getCollisionObject()))
                if (std::find(found.begin(), found.end(), b) == found.end()) found.push_back(b);
        return 0;
    }
    LayerMask mask_;
    std::vector<const ColliderBody*>& found;
};

// Skips what is not solid and a character's own object and limbs.
bool SolidOther(const ColliderBody* b, const ColliderBody* self) {
    if (!Solid(b) || b == self) return false;
    return !self || !b->collider->transform().IsChildOf(self->collider->transform());
}

struct OtherRayCallback : btCollisionWorld::ClosestRayResultCallback {
    OtherRayCallback(const btVector3& from, const btVector3& to, const ColliderBody* self)
        : ClosestRayResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return SolidOther(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), self_);
    }
    const ColliderBody* self_;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const ColliderBody* self)
        : ClosestConvexResultCallback(from, to), self_(self), dir_(to - from) {}
    // A character never blocks itself: its own object's colliders and its limbs are skipped.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return SolidOther(BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), self_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Surfaces we move away from (or along) don't stop us.
        if (n.dot(dir_) >= -1e-6f * dir_.length()) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, true);
    }
    const ColliderBody* self_;
    btVector3 dir_;
};
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, LayerMask mask) {
    float len = direction.magnitude();
    if (!(len > 1e-6f) || !(maxDistance > 0) || std::isnan(origin.x + origin.y + origin.z)) return false;
    Vector3 dir = direction / len;
    float reach = std::min(maxDistance, 1e6f);
    btSphereShape point(1e-4f);
    btCollisionObject probe;
    probe.setCollisionShape(&point);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(origin)));
    InsideCallback inside(mask, inside_);
    world_->contactTest(&probe, inside);

    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback ray(from, to, mask, inside_);
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    if (hit) {
        hit->collider = BodyOf(ray.m_collisionObject)->collider;
        hit->point = FromBt(ray.m_hitPointWorld);
        hit->normal = FromBt(ray.m_hitNormalWorld.normalized());
        hit->distance = static_cast<float>(ray.m_closestHitFraction) * reach;
    }
    return true;
}

bool PhysicsWorld::RayHitsOther(Vector3 from, Vector3 to, const ColliderBody* self) {
    btVector3 a = ToBt(from), b = ToBt(to);
    OtherRayCallback ray(a, b, self);
    world_->rayTest(a, b, ray);
    return ray.hasHit();
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, LayerMask mask) {
    if (!(radius >= 0) || !std::isfinite(center.x + center.y + center.z)) return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    InsideCallback inside(mask, inside_);
    world_->contactTest(&probe, inside);
    return !inside.found.empty();
}

bool PhysicsWorld::Sweep(const btConvexShape& shape, Vector3 from, Vector3 to, const ColliderBody* self,
                         SweepHit& hit) {
    btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), self);
    world_->convexSweepTest(&shape, a, b, cb, 0);
    if (!cb.hasHit()) return false;
    hit.fraction = static_cast<float>(cb.m_closestHitFraction);
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    hit.point = FromBt(cb.m_hitPointWorld);
    return true;
}

}  // namespace detail

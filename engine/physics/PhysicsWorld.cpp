#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"

namespace detail {
REGISTER_ENGINE_SYSTEM(PhysicsWorld, SystemSlot::Physics);

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Longest Bullet step: bigger frames are cut into equal parts, so fast bodies don't tunnel.
constexpr float kMaxStep = 1.0f / 60;
constexpr int kMaxSteps = 8;

// Pairs worth the narrow phase: something about them can be reported or resolved.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = BodyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = BodyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (!a->dynamic && !b->dynamic) return false;  // still pairs are the world's own
        if (a->trigger || b->trigger) return true;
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


// How far a still collider may move before the broadphase hears of it.
constexpr btScalar kLooseBox = 0.5f;
// The share of the slack behind a still collider's motion moved to lie ahead of it.
constexpr btScalar kLead = 0.8f;

// Bullet's tree nodes (a leaf and a branch) for as many boxes as the world holds, taken and
// given back at once: they wait in the free lists, so boxes moving between Bullet's two trees
// in a steady frame find room there. Each block holds the one taken before it until then.
void LeaveTreeNodes(size_t boxes) {
    void* taken = nullptr;
    for (size_t i = 0; i < 2 * boxes; ++i) {
        void* block = btAlignedAlloc(sizeof(btDbvtNode), 16);
        *static_cast<void**>(block) = taken;
        taken = block;
    }
    while (taken) {
        void* next = *static_cast<void**>(taken);
        btAlignedFree(taken);
        taken = next;
    }
}

bool Holds(const btVector3& lo, const btVector3& hi, const btVector3& innerLo, const btVector3& innerHi) {
    return lo.x() <= innerLo.x() && lo.y() <= innerLo.y() && lo.z() <= innerLo.z() && hi.x() >= innerHi.x() &&
           hi.y() >= innerHi.y() && hi.z() >= innerHi.z();
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<TriggerDispatcher>(config_.get(), triggers_)),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()) {
    world_ = std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(), awake_);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity_));
    // Room for a level's usual contacts from the start, so they don't grow frame by frame.
    constexpr size_t kContacts = 64;
    pairs_.reserve(kContacts);
    now_.reserve(kContacts);
    events_.reserve(kContacts);
    current_ = this;
}

PhysicsWorld::~PhysicsWorld() {
    triggers_.Closing();
    for (auto& b : bodies_) {
        world_->removeRigidBody(b->body.get());
        b->collider->body_ = nullptr;
    }
    bodies_.clear();
    if (current_ == this) current_ = nullptr;
}

void PhysicsWorld::Add(Collider& c) {
    if (c.body_) return;
    // Enabled again: the body, shape, index entry and lists it had, with everything else anew.
    std::unique_ptr<ColliderBody> owned = std::move(c.parked_);
    if (owned) {
        ColliderBody fresh;
        fresh.shape = std::move(owned->shape);
        fresh.body = std::move(owned->body);
        fresh.key = owned->key;
        fresh.scale = owned->scale;
        fresh.stillPartners = std::move(owned->stillPartners);
        fresh.entry = std::move(owned->entry);
        *owned = std::move(fresh);
    } else {
        owned = std::make_unique<ColliderBody>();
        bool mover = c.isTrigger || c.gameObject().GetComponent<Rigidbody>() || dynamic_cast<CharacterController*>(&c);
        owned->stillPartners.reserve(mover ? kFirstStillPartners : kFirstStillPartnersOfStatic);
    }
    ColliderBody& b = *owned;
    b.collider = &c;
    b.transform = &c.transform();
    b.id = nextId_++;
    b.index = bodies_.size();
    c.body_ = &b;
    bodies_.push_back(std::move(owned));
    if (b.entry.empty()) {
        byId_[b.id] = &b;
    } else {
        b.entry.key() = b.id;
        b.entry.mapped() = &b;
        byId_.insert(std::move(b.entry));
    }
    b.rigidbody = OwnRigidbody(c);
    RigidbodiesChanged(c.gameObject());  // another collider of the object may hand over the body
    Rebuild(b);
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderBody* b = c.body_;
    if (!b) return;
    // Dropped without an exit: a disabled collider is simply gone.
    uint64_t id = b->id;
    std::erase_if(pairs_, [id](const Pair& p) { return p.key.first == id || p.key.second == id; });
    DropStillPairs(*b);
    if (b->awake) std::erase(awake_, b);
    triggers_.Dropping(id);
    if (b->body) world_->removeRigidBody(b->body.get());
    triggers_.Dropping(0);
    b->entry = byId_.extract(b->id);
    c.body_ = nullptr;
    RigidbodiesChanged(c.gameObject());
    dynamicChanged_ = true;
    size_t i = b->index;
    if (i + 1 != bodies_.size()) {
        std::swap(bodies_[i], bodies_.back());
        bodies_[i]->index = i;
    }
    c.parked_ = std::move(bodies_.back());
    bodies_.pop_back();
}

void PhysicsWorld::Park(Collider& c) {
    if (c.body_ || c.parked_) return;
    Add(c);
    Remove(c);
}

namespace {
// The world change stamp to keep with the pose just taken. A NaN equals nothing, itself
// included, so such a pose keeps none and is compared again at every step; one sum finds
// it (infinities that cancel look alike, and comparing again costs them nothing else).
uint64_t Seen(const ColliderBody& b, uint64_t stamp) {
    float sum = b.pose.x + b.pose.y + b.pose.z + b.rotation.x + b.rotation.y + b.rotation.z + b.rotation.w +
                b.scale.x + b.scale.y + b.scale.z;
    return sum == sum ? stamp : 0;
}
}  // namespace

// Makes the Bullet body match the collider: shape, scale, trigger flag and mode.
void PhysicsWorld::Rebuild(ColliderBody& b) {
    Collider& c = *b.collider;
    if (b.body) world_->removeRigidBody(b.body.get());
    Transform& t = *b.transform;
    Collider::ShapeKey key = c.Key();
    Vector3 scale = t.lossyScale();
    bool sameShape = b.shape && key == b.key && scale == b.scale && c.KeyHoldsShape();
    b.key = key;
    b.keyIsNumber = key == key;
    b.scale = scale;
    b.trigger = c.isTrigger;
    b.dynamic = b.rigidbody && !b.rigidbody->isKinematic;
    dynamicChanged_ = true;
    b.character = dynamic_cast<const CharacterController*>(&c) != nullptr;
    if (!sameShape) b.shape.reset(c.MakeShape(Abs(b.scale)));
    int type = b.shape->getShapeType();
    b.centred = type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
    b.placed = false;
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
    b.seen = Seen(b, t.worldChangeStamp());
    b.noted = ~uint64_t{0};
    b.together = false;
    b.spinStep = 0;
    b.shifted = Vector3::Scale(b.scale, c.ShapeCenter());
    btTransform pose(ToBt(b.rotation), ToBt(b.pose + b.rotation * b.shifted));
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
    if (!b.dynamic) {
        const btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
        b.boxMin = proxy->m_aabbMin;
        b.boxMax = proxy->m_aabbMax;
    }
    Wake(b);
}

// Bodies under physics never sleep; the others are awake for the step after they move, so a
// pair of still colliders keeps its last contact state without being tested again. Only the
// awake ones are looked at, so a level of still colliders costs nothing here.
void PhysicsWorld::Wake(ColliderBody& b) {
    b.moved = true;
    if (!b.retest) {
        b.retest = true;
        retest_.push_back({b.id, b.index});
    }
    if (!b.dynamic && !b.awake) {
        b.awake = true;
        awake_.push_back(&b);
    }
    int state = b.dynamic ? DISABLE_DEACTIVATION : ACTIVE_TAG;
    if (b.body->getActivationState() != state) b.body->forceActivationState(state);
}

void PhysicsWorld::SleepStill() {
    size_t kept = 0;
    for (ColliderBody* b : awake_) {
        if (b->moved && !b->dynamic) {
            b->moved = false;
            awake_[kept++] = b;
            continue;
        }
        b->awake = false;
        if (!b->dynamic) b->body->forceActivationState(ISLAND_SLEEPING);
    }
    awake_.resize(kept);
}

void PhysicsWorld::RefreshDynamic() {
    if (!dynamicChanged_) return;
    dynamicChanged_ = false;
    dynamic_.clear();
    for (auto& b : bodies_)
        if (b->dynamic) dynamic_.push_back(b.get());
}

void PhysicsWorld::RigidbodiesChanged(const GameObject& g) {
    for (const auto& comp : g.components())
        if (auto* k = dynamic_cast<const Collider*>(comp.get()); k && k->body_) ownersDue_.push_back(k->body_->id);
}

void PhysicsWorld::RefreshRigidbodies() {
    for (uint64_t id : ownersDue_)
        if (auto found = byId_.find(id); found != byId_.end()) found->second->rigidbody = OwnRigidbody(*found->second->collider);
    ownersDue_.clear();
}

// Before a step: the transform wins for static and kinematic colliders and for teleports.
void PhysicsWorld::Sync(ColliderBody& b) {
    Collider& c = *b.collider;
    bool dynamic = b.rigidbody && !b.rigidbody->isKinematic;
    Transform& t = *b.transform;
    // An unchanged stamp: pose and scale are what they were when it was taken.
    uint64_t stamp = t.worldChangeStamp();
    bool unchanged = b.seen != 0 && stamp == b.seen;
    if (dynamic != b.dynamic || c.isTrigger != b.trigger) {
        Rebuild(b);
        return;
    }
    // Nearly always the very bits it had; the same numbers in other bits (a zero's sign) are kept.
    if (Collider::ShapeKey key = c.Key(); !b.keyIsNumber || !SameBits(key, b.key)) {
        if (key != b.key) {
            Rebuild(b);
            return;
        }
        b.key = key;
        b.shifted = Vector3::Scale(b.scale, c.ShapeCenter());
        b.placed = false;  // the offset comes of those bits
    }
    if (unchanged) return;
    const Transform::WorldPose w = t.worldPose();
    if (w.scale != b.scale) {
        Rebuild(b);
        return;
    }
    const Vector3 p = w.position;
    const Quaternion q = w.rotation;
    if (p == b.pose && q == b.rotation) {
        b.seen = Seen(b, stamp);
        return;
    }
    // One that kept its rotation to the bit (a walker going straight) keeps what comes of it.
    bool turned = !b.placed || !SameBits(q, b.rotation);
    b.pose = p;
    b.rotation = q;
    b.seen = Seen(b, stamp);
    if (turned) b.offset = q * b.shifted;
    btTransform pose(turned ? BasisOf(q) : b.body->getWorldTransform().getBasis(), ToBt(p + b.offset));
    b.body->setWorldTransform(pose);
    if (b.dynamic) {
        b.body->setInterpolationWorldTransform(pose);
    } else {
        NoteInRoot(b, w);
        PlaceBox(b, turned);
        b.placed = true;
    }
    Wake(b);
}

// Bullet's basis for a rotation. A guard's limbs share its rotation, so the last one is kept.
const btMatrix3x3& PhysicsWorld::BasisOf(const Quaternion& q) {
    if (!SameBits(q, basisOf_)) {
        basisOf_ = q;
        basis_ = btMatrix3x3(ToBt(q));
    }
    return basis_;
}

// The tight box as Bullet makes it; the broadphase's loose one moves when this leaves it.
void PhysicsWorld::PlaceBox(ColliderBody& b, bool turned) {
    const btTransform& pose = b.body->getWorldTransform();
    btVector3 lo, hi;
    if (b.centred) {
        // Bullet's box of such a shape is its origin give or take a half size that only the
        // basis changes: its top corner when boxed at the world's origin.
        if (turned) b.shape->getAabb(btTransform(pose.getBasis()), lo, b.extent);
        lo = pose.getOrigin() - b.extent;
        hi = pose.getOrigin() + b.extent;
    } else {
        b.shape->getAabb(pose, lo, hi);
    }
    btVector3 slack(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= slack;
    hi += slack;
    if (!((hi - lo).length2() < btScalar(1e12))) {  // overflowed: Bullet takes it out of the step
        world_->updateSingleAabb(b.body.get());
        return;
    }
    b.boxMin = lo;
    b.boxMax = hi;
    btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
    if (Holds(proxy->m_aabbMin, proxy->m_aabbMax, lo, hi)) return;
    // Most of the slack goes the way it left, so a walker crosses it all before the next move.
    btVector3 looseLo, looseHi;
    for (int i = 0; i < 3; ++i) {
        btScalar lead = hi[i] > proxy->m_aabbMax[i] ? kLead : lo[i] < proxy->m_aabbMin[i] ? -kLead : 0;
        looseLo[i] = lo[i] - kLooseBox * (1 - lead);
        looseHi[i] = hi[i] + kLooseBox * (1 + lead);
    }
    // Bullet looks at once for the pairs a moved box begins. While no body is under physics
    // each would be of two still colliders, which the filter turns away, and the pair cache is
    // empty, so skipping the look changes nothing (not even how many pairs its cleanup visits:
    // every pair made before it next runs is counted by the look that made it).
    broadphase_->m_deferedcollide = !dynamicChanged_ && dynamic_.empty();
    broadphase_->setAabb(proxy, looseLo, looseHi, dispatcher_.get());
    broadphase_->m_deferedcollide = false;
}

void PhysicsWorld::SyncNow(ColliderBody& b) {
    Sync(b);
    if (b.dynamic) world_->updateSingleAabb(b.body.get());
}

void PhysicsWorld::Integrate(float dt) {
    RefreshDynamic();
    for (ColliderBody* b : dynamic_) {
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
        for (ColliderBody* b : dynamic_) {
            // Own damping, so drag above 1 means what the game means (4 slows a car hard).
            const Rigidbody& rb = *b->rigidbody;
            b->body->setLinearVelocity(b->body->getLinearVelocity() / (1 + h * std::max(0.0f, rb.drag)));
            b->body->setAngularVelocity(b->body->getAngularVelocity() / (1 + h * std::max(0.0f, rb.angularDrag)));
        }
    }
    // After a step: bodies under physics write their transforms.
    for (ColliderBody* b : dynamic_) {
        Rigidbody& rb = *b->rigidbody;
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
        const btTransform& pose = b->body->getWorldTransform();
        Quaternion q = FromBt(pose.getRotation());
        Vector3 p = FromBt(pose.getOrigin()) - q * Vector3::Scale(b->scale, b->collider->ShapeCenter());
        Transform& t = *b->transform;
        t.SetPositionAndRotation(p, q);
        b->pose = t.position();
        b->rotation = t.rotation();
        b->seen = Seen(*b, t.worldChangeStamp());
    }
}

void PhysicsWorld::FrameStart() {
    float dt = Time::deltaTime;
    if (dt <= 0) return;  // paused: nothing moves, nothing new touches
    RefreshRigidbodies();
    if (bodies_.size() > roomFor_) {
        roomFor_ = bodies_.size();
        LeaveTreeNodes(roomFor_);
    }
    for (size_t i = 0; i < bodies_.size(); ++i) Sync(*bodies_[i]);
    Integrate(dt);
    SleepStill();
    DispatchContacts();
}

}  // namespace detail

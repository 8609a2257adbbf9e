// Queries: ray casts, sphere checks and the character controller's sweeps, against the
// colliders as they stood at the last step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <LinearMath/btTransformUtil.h>

#include "engine/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayShapes.h"

namespace detail {
namespace {
// Reads the flag on the collider itself, not the `trigger` kept in its record. An object with no
// record behind its user pointer is not solid.
bool Solid(const ColliderBody* b) { return b && !b->collider->isTrigger; }

// Which solid colliders hold a point.
struct InsideCallback : btCollisionWorld::ContactResultCallback {
    // `found` is the caller's vector, emptied here but keeping its capacity, so one list can serve
    // query after query.
    InsideCallback(LayerMask mask, std::vector<const ColliderBody*>& into) : mask_(mask), found(into) { found.clear(); }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* b = BodyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return Solid(b) && mask_.Contains(b->collider->gameObject().layer);
    }
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Positive distance is a gap: Bullet can report points that are near but not touching.
        // Exactly zero counts as touching.
        if (pt.getDistance() > 0) return 0;
        // Either side may be the probe; its user pointer is null, so it drops out here. A collider
        // touched at several points is reported once for each, hence the search before adding it.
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
    // Without a `self` there is no hierarchy to leave out, so any solid collider counts.
    return !self || !b->collider->transform().IsChildOf(self->collider->transform());
}

// The nearest solid hit along a segment, visiting what the broadphase finds on its way.
// Boxes, spheres and capsules are solved exactly; other shapes go to Bullet.
class NearestRay : public btBroadphaseRayCallback {
public:
    // `inside`: what a collider holding the start counts as: skipped, or met at once.
    enum class Inside { Skip, Meet };
    // `anyHit`: only whether something is met is asked, so the first hit settles it.
    NearestRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, Inside inside, bool anyHit)
        : world_(world), from_(from), to_(to), inside_(inside), anyHit_(anyHit) {
        // The two ends must differ, as a segment of no length has no direction to normalise.
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // The box test multiplies by these inverses, so an axis the ray does not move along
            // gets a huge number instead of a division by zero. The sign picks which face of a box
            // is entered first. Straight down, (0, -1, 0), gives inverses (huge, -1, huge) and
            // signs (0, 1, 0).
            m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The direction has unit length, so this is the segment's length: from z = 0 to z = 5 it
        // is 5. Box tests along the ray measure in distance, while hits are kept as fractions of
        // the segment.
        m_lambda_max = dir.dot(to - from);
    }
    virtual bool Wanted(const ColliderBody* b) const = 0;

    // False once the answer is settled: what comes after can't change it.
    bool process(const btBroadphaseProxy* proxy) override {
        // Asked on entry as well as on return, so a walk that keeps calling after a false does no
        // more shape tests.
        if (Settled()) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ColliderBody* b = BodyOf(object);
        if (!Wanted(b)) return true;
        ShapeRayHit at;
        RayOnShape answer = RayAgainstShape(*object->getCollisionShape(), object->getWorldTransform(), from_, to_,
                                            kInsideSlack, at);
        if (answer == RayOnShape::Unknown) answer = ByBullet(*object, at);
        // Under Skip the answer stays Inside, which is not a Hit, so a collider holding the start
        // is passed over whole, its far side included. Under Meet it is a hit at fraction 0 whose
        // normal points back along the ray.
        if (answer == RayOnShape::Inside && inside_ == Inside::Meet) {
            answer = RayOnShape::Hit;
            at.fraction = 0;
            at.normal = (from_ - to_).normalized();
        }
        // Colliders come in tree order, not by distance, and the segment is not shortened after a
        // hit, so the nearest is chosen here. `best` starts at 2, beyond any real fraction, so a
        // hit at the very end (1) still counts. Of equal fractions the first met stays.
        if (answer == RayOnShape::Hit && at.fraction < best.fraction) {
            best = at;
            hitBody = b;
        }
        return !Settled();
    }
    // When the nearest hit is wanted this stays false, since a later collider may still be closer.
    bool Settled() const { return anyHit_ && hitBody; }

    const ColliderBody* hitBody = nullptr;
    ShapeRayHit best{2, {}};

private:
    // What a point probe of this size touches holds the start.
    static constexpr btScalar kInsideSlack = 1e-4f;

    struct Touches : btCollisionWorld::ContactResultCallback {
        btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            touched |= pt.getDistance() <= 0;
            return 0;
        }
        bool touched = false;
    };

    // The fallback for shapes RayAgainstShape can't solve. It asks first whether the start is
    // inside, with a tiny sphere placed there, because a ray result alone would not tell that from
    // a miss or a far-side hit. `at` is written only for a Hit.
    RayOnShape ByBullet(btCollisionObject& object, ShapeRayHit& at) {
        btSphereShape point(kInsideSlack);
        btCollisionObject probe;
        probe.setCollisionShape(&point);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), from_));
        Touches touches;
        world_.contactPairTest(&probe, &object, touches);
        if (touches.touched) return RayOnShape::Inside;
        btCollisionWorld::ClosestRayResultCallback ray(from_, to_);
        // Tests this one object directly, without another broadphase walk; `Wanted` has already
        // chosen it.
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                        btTransform(btQuaternion::getIdentity(), to_), &object,
                                        object.getCollisionShape(), object.getWorldTransform(), ray);
        if (!ray.hasHit()) return RayOnShape::Miss;
        at.fraction = ray.m_closestHitFraction;
        at.normal = ray.m_hitNormalWorld.normalized();
        return RayOnShape::Hit;
    }

    btCollisionWorld& world_;
    btVector3 from_, to_;
    Inside inside_;
    bool anyHit_;
};

struct MaskedRay : NearestRay {
    MaskedRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, LayerMask mask)
        : NearestRay(world, from, to, Inside::Skip, false), mask_(mask) {}
    bool Wanted(const ColliderBody* b) const override {
        return Solid(b) && mask_.Contains(b->collider->gameObject().layer);
    }
    LayerMask mask_;
};

struct OtherRay : NearestRay {
    OtherRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const ColliderBody* self)
        : NearestRay(world, from, to, Inside::Meet, true), self_(self) {}
    bool Wanted(const ColliderBody* b) const override { return SolidOther(b, self_); }
    const ColliderBody* self_;
};

struct Gather : btBroadphaseAabbCallback {
    explicit Gather(std::vector<const btBroadphaseProxy*>& into) : found(into) { found.clear(); }
    // Nothing is filtered while gathering: each query applies its own test for solid and `self`
    // later, so triggers are on the list too.
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(proxy);
        return true;
    }
    std::vector<const btBroadphaseProxy*>& found;
};

// Room for the rounding of the broadphase's ray test at a box's faces.
constexpr btScalar kNearbySlack = 0.01f;

// The broadphase's ray walk of a segment swept by the box [aabbMin, aabbMax] about it, over
// the gathered colliders: a leaf the walk reaches passes the same test, and its parents pass
// whenever it does, so the same leaves come in the same order. It stops where the query's
// answer is settled (`process` says so), and notes how many gathered colliders, from the
// first, the answer rests on. False, visiting nothing, when the swept box leaves the gathered one.
bool WalkNearby(const Nearby& nearby, const btVector3& from, const btVector3& to, btBroadphaseRayCallback& ray,
                const btVector3& aabbMin, const btVector3& aabbMax) {
    // Example: a segment from (0, 0, 0) to (0, 0, 2) swept by a box of half size 0.5 needs (-0.51,
    // -0.51, -0.51) to (0.51, 0.51, 2.51) inside the gathered box.
    btVector3 slack(kNearbySlack, kNearbySlack, kNearbySlack);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    lo += aabbMin - slack;
    hi += aabbMax + slack;
    for (int i = 0; i < 3; ++i) {
        // Written as a negation so that a NaN bound also counts as outside. `ray` has not been
        // touched yet, so the caller can hand the same one to the full walk.
        if (!(nearby.lo[i] <= lo[i] && hi[i] <= nearby.hi[i])) {
            nearby.missed = true;
            return false;
        }
    }
    const size_t n = nearby.proxies.size();
    size_t read = n;
    for (size_t i = 0; i < n; ++i) {
        // The leaf's volume is the box the tree itself tests, which may be looser than the
        // collider's tight one; using another could change which colliders are visited.
        const btDbvtVolume& box = static_cast<const btDbvtProxy*>(nearby.proxies[i])->leaf->volume;
        // Instead of sweeping a box, each leaf is grown by it and a thin ray is tested: a leaf
        // from x = 3 to 4 and a box of -0.5 to 0.5 give 2.5 to 4.5.
        btVector3 bounds[2] = {box.Mins() - aabbMax, box.Maxs() - aabbMin};
        btScalar tmin = 1;
        if (btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0, ray.m_lambda_max) &&
            !ray.process(nearby.proxies[i])) {
            // Counts the collider that settled the answer: stopping at index 3 means the first 4
            // matter. Without a stop all `n` do, because one the ray passed by could change the
            // answer if it moved.
            read = i + 1;
            break;
        }
    }
    // Several queries share one gathering, so the furthest any of them read is kept until
    // GatherNearby resets it.
    nearby.used = std::max(nearby.used, read);
    return true;
}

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

// Bullet's convex sweep over the gathered colliders: the same ray set-up and per-leaf work.
struct NearbySweep : btBroadphaseRayCallback {
    // Shape, transforms and result are held by reference and must outlive this object.
    NearbySweep(const btConvexShape& shape, const btTransform& from, const btTransform& to, SweepCallback& result)
        : shape_(shape), from_(from), to_(to), result_(result) {
        btVector3 motion = to.getOrigin() - from.getOrigin();
        // A motion too short to normalise gets a zero direction and a length of 0, so only boxes
        // around the start are visited.
        btVector3 dir = motion.fuzzyZero() ? btVector3(0, 0, 0) : motion.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(motion);
    }
    // False once met at the start: nothing after can come closer.
    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // objectQuerySingle does not ask the filter itself, so it is asked here. Each hit lowers
        // the closest fraction in `result_`, which later colliders then have to beat.
        if (result_.needsCollision(object->getBroadphaseHandle()))
            btCollisionWorld::objectQuerySingle(&shape_, from_, to_, object, object->getCollisionShape(),
                                                object->getWorldTransform(), result_, 0);
        return result_.m_closestHitFraction != btScalar(0);
    }
    const btConvexShape& shape_;
    const btTransform &from_, &to_;
    SweepCallback& result_;
};
}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, LayerMask mask) {
    float len = direction.magnitude();
    // The comparisons are negated so that NaN fails them too, and one NaN coordinate makes the
    // whole sum NaN. `direction` need not have unit length, but must be long enough to divide by.
    if (!(len > 1e-6f) || !(maxDistance > 0) || std::isnan(origin.x + origin.y + origin.z)) return false;
    Vector3 dir = direction / len;
    // An endless ray (infinite `maxDistance`) still needs a finite end point. Fractions are of
    // this capped reach: at a reach of 50, fraction 0.2 is a distance of 10.
    float reach = std::min(maxDistance, 1e6f);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    MaskedRay ray(*world_, from, to, mask);
    broadphase_->rayTest(from, to, ray);
    if (!ray.hitBody) return false;
    // `hit` may be null when only the answer is wanted; on a miss it is left as it was.
    if (hit) {
        hit->collider = ray.hitBody->collider;
        hit->point = FromBt(from.lerp(to, ray.best.fraction));
        hit->normal = FromBt(ray.best.normal);
        hit->distance = static_cast<float>(ray.best.fraction) * reach;
    }
    return true;
}

bool PhysicsWorld::RayHitsOther(Vector3 from, Vector3 to, const ColliderBody* self, const Nearby* nearby) {
    btVector3 a = ToBt(from), b = ToBt(to);
    // Must come before the ray is made, which normalises the difference. Equal points give false
    // even inside a collider.
    if (a == b) return false;
    OtherRay ray(*world_, a, b, self);
    btVector3 zero(0, 0, 0);
    // The zero box makes this a thin ray. If it reaches outside the gathered box nothing was
    // visited, and the full walk starts afresh with the same `ray`.
    bool walked = nearby && WalkNearby(*nearby, a, b, ray, zero, zero);
    if (!walked) broadphase_->rayTest(a, b, ray);
    return ray.hitBody != nullptr;
}

const Nearby& PhysicsWorld::GatherNearby(const btVector3& lo, const btVector3& hi) {
    // The box is kept beside the list because the list answers only for queries that stay within
    // it.
    nearby_.lo = lo;
    nearby_.hi = hi;
    nearby_.missed = false;
    nearby_.used = 0;
    if (nearby_.proxies.capacity() < kFirstNearby) nearby_.proxies.reserve(kFirstNearby);  // at the first move
    Gather gather(nearby_.proxies);
    broadphase_->aabbTest(lo, hi, gather);
    return nearby_;
}

// The broadphase's box walk as its trees make it (the moving set first; a node's second child
// before its first), given up once `count` colliders are found.
const std::vector<const btBroadphaseProxy*>& PhysicsWorld::FirstNearby(const btVector3& lo, const btVector3& hi,
                                                                       size_t count) {
    if (first_.capacity() < kFirstNearby) first_.reserve(kFirstNearby), walk_.reserve(kFirstNearby);
    first_.clear();
    // The count is compared only after a collider is added, so zero would never match and the
    // whole tree would be listed.
    if (count == 0) return first_;
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    for (const btDbvt& tree : broadphase_->m_sets) {
        walk_.clear();
        if (tree.m_root) walk_.push_back(tree.m_root);
        while (!walk_.empty()) {
            const btDbvtNode* n = walk_.back();
            walk_.pop_back();
            if (!Intersect(n->volume, box)) continue;
            if (n->isinternal()) {
                // The stack hands back the last pushed first, so the second child is visited
                // first. This order has to match aabbTest's, since SameNearby compares the two
                // lists place by place.
                walk_.push_back(n->childs[0]);
                walk_.push_back(n->childs[1]);
                continue;
            }
            first_.push_back(static_cast<const btDbvtProxy*>(n->data));
            if (first_.size() == count) return first_;
        }
    }
    return first_;
}

namespace {
NearbyMark MarkOf(const btBroadphaseProxy* proxy, const ColliderBody* self) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const ColliderBody* b = BodyOf(object);
    NearbyMark m;
    m.proxy = proxy;
    m.body = b;
    // Ids start at 1, so 0 stands for no record. The id tells apart two enablings of a collider
    // even when the record's address is the same.
    m.id = b ? b->id : 0;
    m.shape = object->getCollisionShape();
    m.looked = SolidOther(b, self);
    // The 27 values are 6 of shape key, 3 of scale, 9 of basis, 3 of origin and 6 of box. A field
    // added to the key must be matched in the array's size and in the skip below.
    float* v = m.values.data();
    if (b) {
        for (float k : b->key) *v++ = k;
        *v++ = b->scale.x, *v++ = b->scale.y, *v++ = b->scale.z;
    } else {
        // Skips key and scale, which stay zero, so the pose and box keep their places.
        v += 9;
    }
    // Bullet's pose rather than the transform's, because that is what the queries test against.
    const btTransform& pose = object->getWorldTransform();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) *v++ = static_cast<float>(pose.getBasis()[r][c]);
    for (int c = 0; c < 3; ++c) *v++ = static_cast<float>(pose.getOrigin()[c]);
    const btDbvtVolume& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
    for (int c = 0; c < 3; ++c) *v++ = static_cast<float>(box.Mins()[c]);
    for (int c = 0; c < 3; ++c) *v++ = static_cast<float>(box.Maxs()[c]);
    return m;
}
}  // namespace

void PhysicsWorld::MarkNearby(const ColliderBody* self, std::vector<NearbyMark>& marks, size_t count) const {
    const auto& proxies = nearby_.proxies;
    // A `count` beyond the gathered list is cut to its length.
    marks.resize(std::min(count, proxies.size()));
    for (size_t i = 0; i < marks.size(); ++i) marks[i] = MarkOf(proxies[i], self);
}

bool PhysicsWorld::SameNearby(const std::vector<const btBroadphaseProxy*>& proxies, const ColliderBody* self,
                              const std::vector<NearbyMark>& marks) {
    // Only the start of the list has to match: extra proxies after the marked ones don't matter,
    // and empty marks match anything.
    if (proxies.size() < marks.size()) return false;
    for (size_t i = 0; i < marks.size(); ++i) {
        NearbyMark now = MarkOf(proxies[i], self);
        const NearbyMark& was = marks[i];
        // Bits are compared, not numbers: 0 and -0 differ, while a NaN with unchanged bits equals
        // itself. A difference in bits alone costs a fresh query, never a wrong match.
        if (was.proxy != now.proxy || was.body != now.body || was.id != now.id || was.shape != now.shape ||
            was.looked != now.looked || std::memcmp(was.values.data(), now.values.data(), sizeof now.values) != 0)
            return false;
    }
    return true;
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, LayerMask mask) {
    // A NaN radius or a centre that is not finite meets nothing.
    if (!(radius >= 0) || !std::isfinite(center.x + center.y + center.z)) return false;
    // Radius 0 becomes a sphere of 0.0001, so a point can be checked as well.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    InsideCallback inside(mask, inside_);
    // The probe is never added to the world; it lives on the stack for this one test.
    world_->contactTest(&probe, inside);
    return !inside.found.empty();
}

bool PhysicsWorld::Sweep(const btConvexShape& shape, Vector3 from, Vector3 to, const ColliderBody* self,
                         SweepHit& hit, const Nearby* nearby) {
    btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(to));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), self);
    bool walked = false;
    if (nearby) {
        // The swept shape's box as Bullet's sweep makes it.
        btVector3 linear, angular, lo, hi;
        // Both rotations are the identity, so `angular` comes out zero. The box below is therefore
        // the shape's own about its centre; the travel is left out of it because WalkNearby adds
        // that from the two ends.
        btTransformUtil::calculateVelocity(a, b, 1, linear, angular);
        btTransform turn;
        turn.setIdentity();
        turn.setRotation(a.getRotation());
        shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, lo, hi);
        NearbySweep sweep(shape, a, b, cb);
        walked = WalkNearby(*nearby, a.getOrigin(), b.getOrigin(), sweep, lo, hi);
    }
    // Taken when nothing was gathered or the sweep leaves the gathered box. `cb` is still
    // untouched then, so both ways fill the same result.
    if (!walked) world_->convexSweepTest(&shape, a, b, cb, 0);
    // `hit` is written only when something was met before the end of the sweep: Bullet counts a
    // closest fraction below 1 as a hit.
    if (!cb.hasHit()) return false;
    hit.fraction = static_cast<float>(cb.m_closestHitFraction);
    hit.normal = FromBt(cb.m_hitNormalWorld).normalized();
    hit.point = FromBt(cb.m_hitPointWorld);
    return true;
}

}  // namespace detail

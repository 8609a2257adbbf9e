#pragma once
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/StillGrid.h"
#include "engine/physics/TriggerPairs.h"

struct RaycastHit;

namespace detail {
struct ColliderBody;
using BodiesById = std::unordered_map<uint64_t, ColliderBody*>;

// A collider by its id, and where it sat on the world's list of bodies when last looked
// up; that place holds it while the id there matches, else it is found by its id.
struct BodyRef {
    uint64_t id;
    size_t at;
};

// One enabled collider in the Bullet world; kept by the collider while it is off.
struct ColliderBody {
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the collider's, at hand
    uint64_t id = 0;  // new for every enabling, so stale contact events find nothing
    size_t index = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    Collider::ShapeKey key{};
    bool keyIsNumber = false;  // no NaN in the key: equal bits are an equal key
    Vector3 scale{};
    bool trigger = false;
    bool dynamic = false;
    bool character = false;          // a character controller
    bool moved = true;               // since the last step; still colliders sleep
    bool awake = false;              // a still collider on the world's list of awake ones
    Rigidbody* rigidbody = nullptr;  // the driver when dynamic
    Vector3 pose{};                  // object pose last given to or taken from Bullet
    Quaternion rotation{};
    uint64_t seen = 0;  // the transform's world change stamp when pose and scale were taken; 0: none
    Vector3 shifted{};  // the shape's offset from the object's origin, scaled: from key and scale alone
    // Worked out from `rotation` and kept while it keeps its bits (`placed`: a still collider
    // placed since its rebuild or a key of other bits): the shape's offset turned into the world
    // and, for a box, sphere or capsule (`centred`: Bullet boxes it about its origin), its box's half size.
    Vector3 offset{};
    btVector3 extent{0, 0, 0};
    bool placed = false;
    bool centred = false;
    // A kinematic body's angular velocity as Bullet worked it out from an unchanged rotation
    // over a step of `spinStep` (0: none since), which the same rotation and step give again.
    btVector3 spin{0, 0, 0};
    btScalar spinStep = 0;
    // Still pairs (trigger pairs of two colliders no body moves) are kept here, not in Bullet:
    // the still colliders this one overlaps (some maybe gone since: `stale`).
    std::vector<BodyRef> stillPartners;
    size_t stale = 0;
    bool retest = false;  // moved, enabled or rebuilt since its still pairs were looked at
    // Where it sits in its hierarchy when it last moved: a pair that moved only with the root
    // they share (a guard's capsule and limbs walking) keeps its last answer untested.
    const Transform* root = nullptr;
    Vector3 inRoot{};
    Quaternion inRootRotation{};
    uint64_t noted = ~uint64_t{0};  // the world's retest count then; none since a rebuild
    bool together = false;          // moved since the last retest, only with its root
    BodiesById::node_type entry;    // its entry in the world's index while off
    // A still collider's box as Bullet would make it; the broadphase holds a looser one, moved
    // only when this leaves it, so a walking guard costs the tree an update now and then.
    btVector3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
    GridPlace grid;  // in the world's grid of still colliders
    // Its shape as a core and radius when round, worked out at its first pair test of a
    // retest: nothing moves during one, so every pair of it sees the same.
    Round round{};
    bool isRound = false;
    uint64_t roundAt = 0;  // the retest it was worked out in
    // A compound's parts as boxes in the world, worked out alike; kept only when every
    // part is a box (a mesh collider of boxes: walls, ledges).
    struct PartBox {
        btVector3 lo, hi;
    };
    std::vector<PartBox> parts;
    bool boxParts = false;
    uint64_t partsAt = 0;
};

// Its box: the tight one for a still collider, Bullet's own for a body under physics.
inline void BoxOf(const ColliderBody& b, btVector3& lo, btVector3& hi) {
    if (b.dynamic) {
        const btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
        lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
    } else {
        lo = b.boxMin, hi = b.boxMax;
    }
}
inline bool BoxesMeet(const ColliderBody& a, const ColliderBody& b) {
    btVector3 alo, ahi, blo, bhi;
    BoxOf(a, alo, ahi);
    BoxOf(b, blo, bhi);
    return TestAabbAgainstAabb2(alo, ahi, blo, bhi);
}

// Whether a still collider's tight box meets lo-hi: Bullet's test, looking across the ground first.
inline bool StillBoxMeets(const ColliderBody& c, const btVector3& lo, const btVector3& hi) {
    return !(c.boxMin.x() > hi.x() || c.boxMax.x() < lo.x()) && !(c.boxMin.z() > hi.z() || c.boxMax.z() < lo.z()) &&
           !(c.boxMin.y() > hi.y() || c.boxMax.y() < lo.y());
}

// Room a partner list has from its making, so a first touch allocates nothing: a trigger, a
// collider with a body or a character (a guard's bat, off until it swings; its limbs; a
// player) is made with room for a crowd, any other (the level's floor) for a few.
inline constexpr size_t kFirstStillPartners = 32;
// Room for what a character's move gathers near it, so a crowd coming close allocates nothing.
inline constexpr size_t kFirstNearby = 64;
inline constexpr size_t kFirstStillPartnersOfStatic = 8;

// What lies near a character, gathered by one broadphase box query for the sweeps and rays
// of one move. Each of those visits the gathered colliders its own walk of the broadphase
// would meet, in the broadphase's order, so its answer is the walk's, and stops where its
// answer is settled (a sweep met at its start, a ray that only asks whether it meets
// anything meeting something); one reaching outside the box walks the broadphase itself.
struct Nearby {
    btVector3 lo{0, 0, 0}, hi{0, 0, 0};
    std::vector<const btBroadphaseProxy*> proxies;
    mutable bool missed = false;  // a query reached past the box since the gathering
    mutable size_t used = 0;      // how many, from the first, the queries' answers since rest on
};

// What a move's queries read of one gathered collider; equal marks, bit for bit, give equal
// answers: which proxy and body, whether the mover looks at it, its shape, Bullet pose and box.
struct NearbyMark {
    const btBroadphaseProxy* proxy = nullptr;
    const ColliderBody* body = nullptr;
    uint64_t id = 0;
    const btCollisionShape* shape = nullptr;
    bool looked = false;
    std::array<float, 27> values{};  // shape key, scale, pose (basis rows, origin), box
};

inline ColliderBody* BodyOf(const btCollisionObject* o) { return static_cast<ColliderBody*>(o->getUserPointer()); }

// The Bullet world of the running engine: syncs colliders with transforms, steps bodies,
// and turns overlaps into trigger and collision callbacks.
class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    static PhysicsWorld* Current() { return current_; }

    void Add(Collider& c);
    void Remove(Collider& c);
    // Makes the body of a collider that is off, kept for its first enabling.
    void Park(Collider& c);
    // A body came or went on `g`: which of its colliders it drives is looked at again.
    void RigidbodiesChanged(const GameObject& g);

    void FrameStart() override;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g) { gravity_ = g; }

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, LayerMask mask);
    bool CheckSphere(Vector3 center, float radius, LayerMask mask);
    struct SweepHit {
        float fraction = 1;
        Vector3 normal{};
        Vector3 point{};
    };
    // Sweeps a convex shape between two centres, against solid colliders outside the object
    // (and children) of `self`, counting only surfaces that face the motion.
    bool Sweep(const btConvexShape& shape, Vector3 from, Vector3 to, const ColliderBody* self, SweepHit& hit,
               const Nearby* nearby = nullptr);
    // Whether a ray between two points meets a solid collider outside the object (and children) of `self`.
    bool RayHitsOther(Vector3 from, Vector3 to, const ColliderBody* self, const Nearby* nearby = nullptr);
    // The colliders whose broadphase box meets [lo, hi], for the queries of one move; the
    // world's own list, valid until the next call or step.
    const Nearby& GatherNearby(const btVector3& lo, const btVector3& hi);
    // Marks the first `count` of what was gathered last, as a mover `self` sees them, into `marks`.
    void MarkNearby(const ColliderBody* self, std::vector<NearbyMark>& marks, size_t count) const;
    // The first `count` colliders GatherNearby would list for [lo, hi], found without
    // walking on past them; the world's own list, valid until the next call or step.
    const std::vector<const btBroadphaseProxy*>& FirstNearby(const btVector3& lo, const btVector3& hi, size_t count);
    // Whether `proxies` start with what `marks` hold, as `self` sees them.
    static bool SameNearby(const std::vector<const btBroadphaseProxy*>& proxies, const ColliderBody* self,
                           const std::vector<NearbyMark>& marks);
    // Puts a kinematic collider where its transform now is (a character controller's move).
    void SyncNow(ColliderBody& b);

    btDiscreteDynamicsWorld& World() { return *world_; }
    class BulletWorld;
    const std::vector<std::unique_ptr<ColliderBody>>& Bodies() const { return bodies_; }

private:
    void Sync(ColliderBody& b);
    // Sync's own steps, run for hundreds of colliders a frame: defined in its file, inlined there.
    [[gnu::always_inline]] inline void PlaceBox(ColliderBody& b, bool turned);
    [[gnu::always_inline]] inline const btMatrix3x3& BasisOf(const Quaternion& q);
    void Rebuild(ColliderBody& b);
    [[gnu::always_inline]] inline void Wake(ColliderBody& b);
    void SleepStill();
    void RefreshDynamic();
    void Integrate(float dt);
    void DispatchContacts();
    void RetestStillPairs();
    void Retest(ColliderBody& b, bool queried);
    void NoteInRoot(ColliderBody& b, const Transform::WorldPose& pose);
    bool StillOverlap(ColliderBody& a, ColliderBody& b) const;
    const Round* RoundOf(ColliderBody& b) const;
    const std::vector<ColliderBody::PartBox>* PartsOf(ColliderBody& compound) const;
    bool PartsApart(ColliderBody& compound, ColliderBody& round) const;
    void DropStillPairs(ColliderBody& b);
    ColliderBody* Find(BodyRef& p) {
        if (p.at < bodies_.size() && bodies_[p.at]->id == p.id) return bodies_[p.at].get();
        return FindMoved(p);
    }
    ColliderBody* FindMoved(BodyRef& p);  // by its id, noting where it sits now
    void RefreshRigidbodies();

    static inline PhysicsWorld* current_ = nullptr;
    TriggerPairs triggers_;  // before the dispatcher: its pairs report here until the end
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<TriggerDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;  // a BulletWorld
    std::vector<std::unique_ptr<ColliderBody>> bodies_;
    BodiesById byId_;
    struct Touch {
        Vector3 point{};
        Vector3 normal{};  // towards the first collider
    };
    struct Pair {
        PairKey key;
        Touch touch;
        int order = 0;  // manifold index, so the first manifold of a pair wins
    };
    struct Event {
        enum Kind { Enter, Exit, Hit } kind;
        PairKey key;
        Touch touch;
    };
    bool Touching(PairKey key) const;
    // Solid pairs touching, sorted by key (trigger pairs are kept by triggers_); the scratch
    // vectors keep their capacity, so a steady frame allocates nothing.
    std::vector<Pair> pairs_;
    std::vector<Pair> now_;
    std::vector<Event> events_;
    std::vector<const ColliderBody*> inside_;  // queries: solid colliders holding the probe
    Nearby nearby_;                            // queries: what a character's move may meet
    std::vector<const btBroadphaseProxy*> first_;  // queries: the first of those, for a repeated move
    std::vector<const btDbvtNode*> walk_;          // queries: the tree nodes still to look at
    std::vector<BodyRef> retest_;              // the colliders whose still pairs are due
    std::vector<ColliderBody*> awake_;         // the still colliders Bullet tests this step (Remove drops one)
    std::vector<ColliderBody*> dynamic_;       // the bodies under physics, rebuilt when one changes
    bool dynamicChanged_ = true;
    struct Run {  // of the still colliders due, one after another in one query cell
        uint64_t cell;
        size_t first, last;  // on queue_
    };
    StillGrid stillGrid_;                      // still pairs: the still colliders by where they are
    std::vector<ColliderBody*> queue_;         // the still colliders due
    std::vector<Run> runs_;                    // and where they are, in runs
    std::vector<ColliderBody*> movingDue_;     // the bodies under physics due
    std::vector<ColliderBody*> candidates_;    // the still colliders their box meets, triggers first
    size_t triggersMet_ = 0;                   // how many of those are triggers
    std::vector<ColliderBody*> overlapping_, held_;
    std::vector<BodyRef> kept_;
    size_t roomFor_ = 0;  // the most colliders held: Bullet's free lists have tree nodes for them
    uint64_t nextId_ = 1;
    uint64_t retests_ = 1;  // still-pair retests done
    std::vector<uint64_t> ownersDue_;  // ids of colliders whose driving body may have changed
    Vector3 gravity_{0, -9.81f, 0};
    Quaternion basisOf_{};  // the last rotation made a basis, and that basis
    btMatrix3x3 basis_{ToBt(basisOf_)};
};

}  // namespace detail

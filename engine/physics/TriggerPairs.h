#pragma once
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace detail {

using PairKey = std::pair<uint64_t, uint64_t>;  // two colliders' ids, lower first
class TriggerPair;

// Pairs with a trigger on either side only need to know whether they overlap. Those with a
// body under physics are Bullet's: it tests them with an algorithm of ours (no contact points,
// no penetration depth) that tells these books whenever a pair's overlap changes. The world
// tells them of the still pairs it keeps itself (see PhysicsWorldStillPairs.cpp). A step
// costs what changed, not what stays.
class TriggerPairs {
public:
    struct Change {
        PairKey key;
        bool overlapping;  // began (true) or ended (false)
    };

    // A still pair began or ended overlapping.
    void Still(PairKey key, bool overlapping) { still_.push_back({key, overlapping}); }
    // What began and ended since the last call, one change per pair, by key.
    const std::vector<Change>& TakeChanges();
    // While a collider goes (disabled, destroyed) its pairs end without an exit.
    void Dropping(uint64_t id) { dropping_ = id; }
    void Closing() { closing_ = true; }

private:
    friend class TriggerPair;
    friend class TriggerDispatcher;
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    void Changed(TriggerPair& p);
    void Gone(TriggerPair& p);

    std::vector<TriggerPair*> changed_;  // since the last take; a gone pair leaves nullptr
    std::vector<PairKey> gone_;          // pairs reported overlapping whose Bullet pair went
    std::vector<Change> still_;
    std::vector<Change> changes_;
    uint64_t dropping_ = 0;
    bool closing_ = false;
};

// Bullet's dispatcher, with trigger pairs under the overlap test and told to these books.
class TriggerDispatcher : public btCollisionDispatcher {
public:
    TriggerDispatcher(btCollisionConfiguration* config, TriggerPairs& books);
    TriggerPairs& books;
};

// Whether two shapes overlap: spheres and capsules against each other and against boxes in
// closed form, other convex pairs by GJK distance alone, compounds part by part,
// triangle meshes triangle by triangle (two meshes never, as in Bullet's own dispatch).
bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb);

// A sphere or capsule is its core (a point or a segment) grown by its radius, which is also
// its margin: two of them overlap when their cores come within their radii.
struct Round {
    btVector3 from, to;
    btScalar radius;
};
// Whether `shape` placed at `t` is round, and then its core and radius.
bool AsRound(const btCollisionShape& shape, const btTransform& t, Round& out);
// Whether AsRound takes `shape` as round.
inline bool IsRound(const btCollisionShape& shape) {
    return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE || shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
}
// The same answer, given each shape's AsRound already (nullptr: not round).
bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const Round* ra, const btCollisionShape& b,
                   const btTransform& tb, const Round* rb);

}  // namespace detail

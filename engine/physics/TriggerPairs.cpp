#include "engine/physics/TriggerPairs.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/physics/PhysicsWorld.h"

namespace detail {
namespace {
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    // The distance of the cores, without margins; the shapes overlap within their margins.
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), r))
        return r.distance <= a.getMargin() + b.getMargin();
    return true;  // the cores overlap (or touch so closely that GJK gives up)
}

// Whether their bounding spheres (which hold the margins too) are apart: then so are they,
// and GJK need not look.
bool SpheresApart(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb) {
    btVector3 ca, cb;
    btScalar ra, rb;
    a.getBoundingSphere(ca, ra);
    b.getBoundingSphere(cb, rb);
    return (ta(ca) - tb(cb)).length2() > (ra + rb) * (ra + rb);
}

}  // namespace

// Round pairs are solved in closed form; GJK would iterate to the same answer.
bool AsRound(const btCollisionShape& shape, const btTransform& t, Round& out) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out = {t.getOrigin(), t.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius()};
        return true;
    }
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        btVector3 half = t.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        out = {t.getOrigin() - half, t.getOrigin() + half, capsule.getRadius()};
        return true;
    }
    return false;
}

namespace {
btScalar Clamp01(btScalar v) { return std::clamp(v, btScalar(0), btScalar(1)); }

// The squared distance between the segments p1-q1 and p2-q2 (either may be a point).
btScalar SegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    constexpr btScalar kTiny = 1e-12f;
    if (a <= kTiny && e <= kTiny) return r.length2();
    if (a <= kTiny) {
        t = Clamp01(f / e);
    } else {
        btScalar c = d1.dot(r);
        if (e <= kTiny) {
            s = Clamp01(-c / a);
        } else {
            btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > kTiny ? Clamp01((b * f - c * e) / denom) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

bool RoundsOverlap(const Round& a, const Round& b) {
    btScalar reach = a.radius + b.radius;
    return SegmentDistance2(a.from, a.to, b.from, b.to) <= reach * reach;
}

// The squared distance from the segment p-q to the box of half extents `h` about the origin.
// Along the segment it is convex, and quadratic between the points where the segment crosses
// a face's plane: the least of each piece's least is the answer.
btScalar SegmentBoxDistance2(const btVector3& p, const btVector3& q, const btVector3& h) {
    btVector3 d = q - p;
    btScalar cuts[8] = {0};
    int n = 1;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) continue;
        for (btScalar face : {-h[i], h[i]}) {
            btScalar t = (face - p[i]) / d[i];
            if (!(t > 0 && t < 1)) continue;
            int j = n++;
            for (; cuts[j - 1] > t; --j) cuts[j] = cuts[j - 1];  // cuts[0] = 0 stops it
            cuts[j] = t;
        }
    }
    cuts[n++] = 1;
    btScalar best = BT_LARGE_FLOAT;
    for (int k = 0; k + 1 < n; ++k) {
        // On this piece each axis stays below, within or above the box: half the slope is a t + b.
        btScalar mid = (cuts[k] + cuts[k + 1]) / 2, a = 0, b = 0;
        for (int i = 0; i < 3; ++i) {
            btScalar x = p[i] + d[i] * mid;
            if (x > h[i] || x < -h[i]) {
                a += d[i] * d[i];
                b += d[i] * (p[i] - (x > h[i] ? h[i] : -h[i]));
            }
        }
        btScalar t = a > 0 ? std::clamp(-b / a, cuts[k], cuts[k + 1]) : cuts[k];
        btVector3 at = p + d * t;
        btVector3 out(std::max(std::fabs(at.x()) - h.x(), btScalar(0)), std::max(std::fabs(at.y()) - h.y(), btScalar(0)),
                      std::max(std::fabs(at.z()) - h.z(), btScalar(0)));
        best = std::min(best, out.length2());
    }
    return best;
}

// A box is its core (the half extents less the margin) grown by its margin, as GJK sees it.
bool RoundMeetsBox(const Round& round, const btBoxShape& box, const btTransform& t) {
    btScalar reach = round.radius + box.getMargin();
    btVector3 from = t.invXform(round.from), to = t.invXform(round.to);
    const btVector3& h = box.getHalfExtentsWithoutMargin();
    for (int i = 0; i < 3; ++i)  // apart along an axis of the box: no need to look closer
        if (std::min(from[i], to[i]) > h[i] + reach || std::max(from[i], to[i]) < -h[i] - reach) return false;
    return SegmentBoxDistance2(from, to, h) <= reach * reach;
}

struct TriangleProbe : btTriangleCallback {
    TriangleProbe(const btConvexShape& c, const btTransform& t, btScalar m) : convex(c), inMesh(t), margin(m) {}
    void processTriangle(btVector3* corners, int, int) override {
        if (hit) return;
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(margin);
        hit = ConvexOverlap(triangle, btTransform::getIdentity(), convex, inMesh);
    }
    const btConvexShape& convex;
    btTransform inMesh;
    btScalar margin;
    bool hit = false;
};

bool MeshOverlap(const btConcaveShape& mesh, const btTransform& tm, const btConvexShape& convex, const btTransform& tc) {
    TriangleProbe probe(convex, tm.inverseTimes(tc), mesh.getMargin());
    btVector3 lo, hi;
    convex.getAabb(probe.inMesh, lo, hi);
    mesh.processAllTriangles(&probe, lo, hi);
    return probe.hit;
}
}  // namespace

bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b, const btTransform& tb) {
    Round ra, rb;
    bool roundA = AsRound(a, ta, ra), roundB = AsRound(b, tb, rb);
    return ShapesOverlap(a, ta, roundA ? &ra : nullptr, b, tb, roundB ? &rb : nullptr);
}

bool ShapesOverlap(const btCollisionShape& a, const btTransform& ta, const Round* ra, const btCollisionShape& b,
                   const btTransform& tb, const Round* rb) {
    if (a.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(a);
        // A part against the other: the part's round worked out for it, the other's kept.
        auto part = [&](int i, const btTransform& tp) {
            const btCollisionShape& shape = *compound.getChildShape(i);
            Round round;
            return ShapesOverlap(shape, tp, AsRound(shape, tp, round) ? &round : nullptr, b, tb, rb);
        };
        if (const btDbvt* tree = compound.getDynamicAabbTree(); tree && tree->m_root) {
            // The other's box in the compound's own space, against its parts' boxes there.
            btVector3 lo, hi;
            if (rb) {  // its core's box grown by its radius: exact, and cheap
                btVector3 from = ta.invXform(rb->from), to = ta.invXform(rb->to);
                btVector3 reach(rb->radius, rb->radius, rb->radius);
                lo = from, hi = from;
                lo.setMin(to);
                hi.setMax(to);
                lo -= reach;
                hi += reach;
            } else {
                b.getAabb(ta.inverseTimes(tb), lo, hi);
            }
            const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
            constexpr int kDepth = 64;
            const btDbvtNode* stack[kDepth];
            int n = 0;
            stack[n++] = tree->m_root;
            while (n > 0) {
                const btDbvtNode* node = stack[--n];
                if (!Intersect(node->volume, box)) continue;
                if (node->isinternal()) {
                    if (n + 2 > kDepth) break;  // deeper than any compound we make: look at every part
                    stack[n++] = node->childs[0];
                    stack[n++] = node->childs[1];
                    continue;
                }
                int i = node->dataAsInt;
                if (part(i, ta * compound.getChildTransform(i))) return true;
            }
            if (n == 0) return false;
        }
        btVector3 blo, bhi;
        b.getAabb(tb, blo, bhi);
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            btTransform tp = ta * compound.getChildTransform(i);
            btVector3 lo, hi;
            compound.getChildShape(i)->getAabb(tp, lo, hi);
            if (TestAabbAgainstAabb2(lo, hi, blo, bhi) && part(i, tp)) return true;
        }
        return false;
    }
    if (b.isCompound()) return ShapesOverlap(b, tb, rb, a, ta, ra);
    if (a.isConvex() && b.isConvex()) {
        if (ra && rb) return RoundsOverlap(*ra, *rb);
        // One round: its core against the other's bounding sphere is a tighter first look.
        if (ra || rb) {
            const Round& round = ra ? *ra : *rb;
            const btCollisionShape& other = ra ? b : a;
            if (other.getShapeType() == BOX_SHAPE_PROXYTYPE)
                return RoundMeetsBox(round, static_cast<const btBoxShape&>(other), ra ? tb : ta);
            btVector3 centre;
            btScalar radius;
            other.getBoundingSphere(centre, radius);
            centre = (ra ? tb : ta)(centre);
            btScalar reach = round.radius + radius;
            if (SegmentDistance2(round.from, round.to, centre, centre) > reach * reach) return false;
        } else if (SpheresApart(a, ta, b, tb)) {
            return false;
        }
        return ConvexOverlap(static_cast<const btConvexShape&>(a), ta, static_cast<const btConvexShape&>(b), tb);
    }
    if (a.isConcave() && b.isConvex())
        return MeshOverlap(static_cast<const btConcaveShape&>(a), ta, static_cast<const btConvexShape&>(b), tb);
    if (a.isConvex() && b.isConcave())
        return MeshOverlap(static_cast<const btConcaveShape&>(b), tb, static_cast<const btConvexShape&>(a), ta);
    return false;
}

// The algorithm Bullet keeps in a trigger pair: the pair's overlap, and whether it was reported.
class TriggerPair final : public btCollisionAlgorithm {
public:
    TriggerPair(btCollisionDispatcher& d, PairKey k)
        : btCollisionAlgorithm(btCollisionAlgorithmConstructionInfo(&d, 0)), key(k) {}
    ~TriggerPair() override {
        static_cast<TriggerDispatcher*>(m_dispatcher)->books.Gone(*this);
    }
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                          btManifoldResult*) override {
        bool now = ShapesOverlap(*a->getCollisionShape(), a->getWorldTransform(), *b->getCollisionShape(),
                                 b->getWorldTransform());
        if (now == overlapping) return;
        overlapping = now;
        static_cast<TriggerDispatcher*>(m_dispatcher)->books.Changed(*this);
    }
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray&) override {}

    PairKey key;
    int slot = -1;  // in the books' changed list
    bool overlapping = false;
    bool reported = false;
};

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* config, TriggerPairs& b)
    : btCollisionDispatcher(config), books(b) {
    setNearCallback(&TriggerPairs::NearCallback);
}

// A trigger pair gets our algorithm the first time Bullet looks at it; the rest, Bullet's own.
void TriggerPairs::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (!pair.m_algorithm) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const ColliderBody* a = BodyOf(o0);
        const ColliderBody* b = BodyOf(o1);
        if (a && b && (a->trigger || b->trigger) && dispatcher.needsCollision(o0, o1)) {
            PairKey key = a->id < b->id ? PairKey{a->id, b->id} : PairKey{b->id, a->id};
            void* block = dispatcher.allocateCollisionAlgorithm(sizeof(TriggerPair));
            pair.m_algorithm = new (block) TriggerPair(dispatcher, key);
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void TriggerPairs::Changed(TriggerPair& p) {
    if (p.slot >= 0) return;
    p.slot = static_cast<int>(changed_.size());
    changed_.push_back(&p);
}

void TriggerPairs::Gone(TriggerPair& p) {
    if (p.slot >= 0) changed_[static_cast<size_t>(p.slot)] = nullptr;
    if (closing_ || !p.reported || p.key.first == dropping_ || p.key.second == dropping_) return;
    gone_.push_back(p.key);
}

const std::vector<TriggerPairs::Change>& TriggerPairs::TakeChanges() {
    changes_.clear();
    for (TriggerPair* p : changed_) {
        if (!p) continue;
        p->slot = -1;
        if (p->overlapping == p->reported) continue;  // back where it was within the frame
        p->reported = p->overlapping;
        changes_.push_back({p->key, p->overlapping});
    }
    changed_.clear();
    for (const PairKey& k : gone_) changes_.push_back({k, false});
    gone_.clear();
    changes_.insert(changes_.end(), still_.begin(), still_.end());
    still_.clear();
    std::sort(changes_.begin(), changes_.end(), [](const Change& x, const Change& y) { return x.key < y.key; });
    // A pair handed over within a frame (a collider rebuilt in place, or a body taking over a
    // still pair) ends on one side and begins on the other: what counts is the sum.
    size_t kept = 0;
    for (size_t i = 0; i < changes_.size();) {
        int net = 0;
        size_t j = i;
        for (; j < changes_.size() && changes_[j].key == changes_[i].key; ++j) net += changes_[j].overlapping ? 1 : -1;
        if (net != 0) changes_[kept++] = {changes_[i].key, net > 0};
        i = j;
    }
    changes_.resize(kept);
    return changes_;
}

}  // namespace detail

// Still pairs: trigger pairs of two colliders that no body moves (static, kinematic, carried
// by their transforms, character controllers). Bullet would hold every such pair in its pair
// cache and walk them all at every step, asleep or not: 2,000 stacked triggers make two
// million. So they are kept here instead: each collider holds the ids of the still colliders
// it overlaps, and a collider that moved, was enabled or rebuilt is tested again against what
// its box meets; the differences begin and end pairs, told to triggers_ with Bullet's own.
// Two that moved since the last retest only with the root they share keep their answer.
#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace detail {
namespace {
// Partner lists start with room for a crowd, so a list that grows does so a few times only.
void Room(std::vector<uint64_t>& partners, size_t count) {
    if (partners.capacity() < count) partners.reserve(std::max(kFirstStillPartners, count * 2));
}

PairKey KeyOf(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

void Forget(ColliderBody& b, uint64_t id) {
    auto it = std::find(b.stillPartners.begin(), b.stillPartners.end(), id);
    if (it == b.stillPartners.end()) return;
    *it = b.stillPartners.back();
    b.stillPartners.pop_back();
}
}  // namespace

// Its pose within the topmost transform above it, from the local poses alone (worldPose): the
// same local poses give the very same numbers wherever the root has gone.
void PhysicsWorld::NoteInRoot(ColliderBody& b, const Transform::WorldPose& pose) {
    b.together = b.noted + 1 == retests_ && pose.top == b.root && pose.inTopPosition == b.inRoot &&
                 pose.inTopRotation == b.inRootRotation;
    b.root = pose.top;
    b.inRoot = pose.inTopPosition;
    b.inRootRotation = pose.inTopRotation;
    b.noted = retests_;
}

const Round* PhysicsWorld::RoundOf(ColliderBody& b) const {
    if (b.roundAt != retests_) {
        b.roundAt = retests_;
        b.isRound = AsRound(*b.shape, b.body->getWorldTransform(), b.round);
    }
    return b.isRound ? &b.round : nullptr;
}

bool PhysicsWorld::StillOverlap(ColliderBody& a, ColliderBody& b) const {
    if (a.together && b.together && a.root == b.root)
        return std::find(a.stillPartners.begin(), a.stillPartners.end(), b.id) != a.stillPartners.end();
    return ShapesOverlap(*a.shape, a.body->getWorldTransform(), RoundOf(a), *b.shape, b.body->getWorldTransform(),
                         RoundOf(b));
}

namespace {
// Colliders whose boxes centre in one cell of this size share a box query.
constexpr btScalar kQueryCell = 2;

uint64_t CellOf(const ColliderBody& b) {
    btVector3 c = (b.boxMin + b.boxMax) * btScalar(0.5) / kQueryCell;
    auto axis = [](btScalar v) {  // rounded any way that keeps the order: it only groups queries
        constexpr btScalar kFar = 1e6;
        if (!(v > -kFar)) v = -kFar;  // NaN too
        if (v > kFar) v = kFar;
        return static_cast<uint64_t>(v + kFar) & 0x1fffff;
    };
    return axis(c.x()) << 42 | axis(c.y()) << 21 | axis(c.z());
}
}  // namespace

void PhysicsWorld::RetestStillPairs() {
    // Near colliders (a guard's capsule and limbs) share one query of the grid: the union of
    // their boxes finds all each would find, and each keeps what its own box meets.
    queue_.clear();
    movingDue_.clear();
    for (uint64_t id : retest_) {
        auto found = byId_.find(id);
        if (found == byId_.end()) continue;
        ColliderBody& b = *found->second;
        if (b.dynamic) {
            stillGrid_.Take(b);
            movingDue_.push_back(&b);
        } else {
            stillGrid_.File(b);
            queue_.push_back({CellOf(b), &b});
        }
    }
    std::sort(queue_.begin(), queue_.end(), [](const Queued& x, const Queued& y) {
        return x.cell < y.cell;  // the order within a group changes nothing
    });
    for (size_t first = 0, last = 0; first < queue_.size(); first = last) {
        btVector3 lo = queue_[first].body->boxMin, hi = queue_[first].body->boxMax;
        for (last = first + 1; last < queue_.size() && queue_[last].cell == queue_[first].cell; ++last) {
            lo.setMin(queue_[last].body->boxMin);
            hi.setMax(queue_[last].body->boxMax);
        }
        candidates_.clear();
        stillGrid_.Meeting(lo, hi, candidates_);
        // Still triggers first, then the other still ones: a solid collider pairs only with
        // a trigger, so it looks at the first part alone.
        triggersMet_ = static_cast<size_t>(
            std::partition(candidates_.begin(), candidates_.end(), [](const ColliderBody* c) { return c->trigger; }) -
            candidates_.begin());
        for (size_t i = first; i < last; ++i) Retest(*queue_[i].body, true);
    }
    // Once a body moves it, Bullet has its pairs: only the ones it held are looked at.
    for (ColliderBody* b : movingDue_) Retest(*b, false);
    for (const Queued& q : queue_) q.body->retest = q.body->together = false;
    for (ColliderBody* b : movingDue_) b->retest = b->together = false;
    retest_.clear();
    ++retests_;
}

// Its still pairs against what the last query found (`queried`), or none.
void PhysicsWorld::Retest(ColliderBody& b, bool queried) {
    // Both moved: the lower id's test decides their pair.
    auto decidedElsewhere = [&](const ColliderBody& other) { return other.retest && other.id < b.id; };
    overlapping_.clear();
    if (queried) {
        size_t end = b.trigger ? candidates_.size() : triggersMet_;
        for (size_t i = 0; i < end; ++i) {
            ColliderBody* c = candidates_[i];
            // Both still (the grid holds no other), and a trigger among them.
            if (c != &b && StillBoxMeets(*c, b.boxMin, b.boxMax) && !decidedElsewhere(*c) && StillOverlap(b, *c))
                overlapping_.push_back(c->id);
        }
    }
    held_.clear();
    kept_.clear();
    for (uint64_t other : b.stillPartners) {
        auto o = byId_.find(other);
        if (o == byId_.end()) continue;  // gone: dropped without an exit
        (decidedElsewhere(*o->second) ? kept_ : held_).push_back(other);
    }
    std::sort(overlapping_.begin(), overlapping_.end());
    std::sort(held_.begin(), held_.end());
    for (auto n = overlapping_.begin(), h = held_.begin(); n != overlapping_.end() || h != held_.end();) {
        if (h == held_.end() || (n != overlapping_.end() && *n < *h)) {
            triggers_.Still(KeyOf(b.id, *n), true);
            std::vector<uint64_t>& partners = byId_[*n]->stillPartners;
            Room(partners, partners.size() + 1);
            partners.push_back(b.id);
            ++n;
        } else if (n == overlapping_.end() || *h < *n) {
            triggers_.Still(KeyOf(b.id, *h), false);
            Forget(*byId_[*h], b.id);
            ++h;
        } else {
            ++n, ++h;
        }
    }
    Room(b.stillPartners, overlapping_.size() + kept_.size());
    b.stillPartners.assign(overlapping_.begin(), overlapping_.end());
    b.stillPartners.insert(b.stillPartners.end(), kept_.begin(), kept_.end());
    b.stale = 0;
}

// A collider going leaves its id with its partners, without an exit; a partner clears out
// gone ids once they are half its list, so this costs no more than the pairs it had.
void PhysicsWorld::DropStillPairs(ColliderBody& b) {
    for (uint64_t other : b.stillPartners) {
        auto o = byId_.find(other);
        if (o == byId_.end()) continue;
        ColliderBody& p = *o->second;
        if (++p.stale * 2 <= p.stillPartners.size()) continue;
        std::erase_if(p.stillPartners, [&](uint64_t id) { return id == b.id || !byId_.contains(id); });
        p.stale = 0;
    }
    b.stillPartners.clear();
    stillGrid_.Take(b);
}

}  // namespace detail

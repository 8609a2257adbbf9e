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
void Room(std::vector<BodyRef>& partners, size_t count) {
    if (partners.capacity() < count) partners.reserve(std::max(kFirstStillPartners, count * 2));
}

// Up to this many held partners are matched one by one against what it overlaps now.
constexpr size_t kFewPartners = 8;

// Room added around a part's box for rounding, on top of the slack in the round one's box.
constexpr btScalar kPartSlack = 0.01f;

PairKey KeyOf(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

template <class Partners>  // const or not
auto Holding(Partners& partners, uint64_t id) {
    return std::find_if(partners.begin(), partners.end(), [id](const BodyRef& p) { return p.id == id; });
}

void Forget(ColliderBody& b, uint64_t id) {
    auto it = Holding(b.stillPartners, id);
    if (it == b.stillPartners.end()) return;
    *it = b.stillPartners.back();
    b.stillPartners.pop_back();
}
}  // namespace

// Its pose within the topmost transform above it, from the local poses alone (worldPose): the
// same local poses give the very same numbers wherever the root has gone. Equal bits are equal
// numbers unless NaN, which would have reached the world pose just taken (a stamp was kept).
void PhysicsWorld::NoteInRoot(ColliderBody& b, const Transform::WorldPose& pose) {
    b.together = b.noted + 1 == retests_ && pose.top == b.root &&
                 ((b.seen != 0 && SameBits(pose.inTopPosition, b.inRoot) &&
                   SameBits(pose.inTopRotation, b.inRootRotation)) ||
                  (pose.inTopPosition == b.inRoot && pose.inTopRotation == b.inRootRotation));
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

const std::vector<ColliderBody::PartBox>* PhysicsWorld::PartsOf(ColliderBody& b) const {
    if (b.partsAt != retests_) {
        b.partsAt = retests_;
        const auto& compound = static_cast<const btCompoundShape&>(*b.shape);
        const btTransform& t = b.body->getWorldTransform();
        const btVector3 slack(kPartSlack, kPartSlack, kPartSlack);
        b.parts.clear();
        b.boxParts = true;
        for (int i = 0; i < compound.getNumChildShapes() && b.boxParts; ++i) {
            const btCollisionShape& part = *compound.getChildShape(i);
            b.boxParts = part.getShapeType() == BOX_SHAPE_PROXYTYPE;
            btVector3 lo, hi;
            part.getAabb(t * compound.getChildTransform(i), lo, hi);
            b.parts.push_back({lo - slack, hi + slack});
        }
    }
    return b.boxParts ? &b.parts : nullptr;
}

// A round shape within reach of a box holds a point within its radius of the box, so its
// box (which holds every such point) meets the box's own: one that meets none of a compound
// of boxes can't touch it, though it stands inside the compound's box (a yard's walls).
bool PhysicsWorld::PartsApart(ColliderBody& compound, ColliderBody& round) const {
    if (!IsRound(*round.shape)) return false;
    const std::vector<ColliderBody::PartBox>* parts = PartsOf(compound);
    return parts && std::none_of(parts->begin(), parts->end(),
                                 [&](const ColliderBody::PartBox& p) { return StillBoxMeets(round, p.lo, p.hi); });
}

bool PhysicsWorld::StillOverlap(ColliderBody& a, ColliderBody& b) const {
    if ((a.shape->isCompound() && PartsApart(a, b)) || (b.shape->isCompound() && PartsApart(b, a))) return false;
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
// lo-hi grown to hold its box, as setMin and setMax would on the axes a query reads.
void Widen(btVector3& lo, btVector3& hi, const ColliderBody& b) {
    lo.setValue(std::min(lo.x(), b.boxMin.x()), std::min(lo.y(), b.boxMin.y()), std::min(lo.z(), b.boxMin.z()));
    hi.setValue(std::max(hi.x(), b.boxMax.x()), std::max(hi.y(), b.boxMax.y()), std::max(hi.z(), b.boxMax.z()));
}
}  // namespace

void PhysicsWorld::RetestStillPairs() {
    // Near colliders (a guard's capsule and limbs) share one query of the grid: the union of
    // their boxes finds all each would find, and each keeps what its own box meets.
    queue_.clear();
    runs_.clear();
    movingDue_.clear();
    for (BodyRef& due : retest_) {
        ColliderBody* found = Find(due);
        if (!found) continue;
        ColliderBody& b = *found;
        if (b.dynamic) {
            stillGrid_.Take(b);
            movingDue_.push_back(&b);
        } else {
            const btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
            stillGrid_.File(b, b.grid, proxy->m_aabbMin, proxy->m_aabbMax);
            // A guard's colliders come one after another: one run for them all.
            uint64_t cell = CellOf(b);
            if (runs_.empty() || runs_.back().cell != cell) runs_.push_back({cell, queue_.size(), queue_.size()});
            queue_.push_back(&b);
            ++runs_.back().last;
        }
    }
    std::sort(runs_.begin(), runs_.end(), [](const Run& x, const Run& y) {
        return x.cell < y.cell;  // the order within a group changes nothing
    });
    for (size_t first = 0, last = 0; first < runs_.size(); first = last) {
        last = first + 1;
        while (last < runs_.size() && runs_[last].cell == runs_[first].cell) ++last;
        auto each = [&](auto&& f) {  // the group's colliders
            for (size_t r = first; r < last; ++r)
                for (size_t i = runs_[r].first; i < runs_[r].last; ++i) f(*queue_[i]);
        };
        btVector3 lo = queue_[runs_[first].first]->boxMin, hi = queue_[runs_[first].first]->boxMax;
        each([&](const ColliderBody& b) { Widen(lo, hi, b); });
        candidates_.clear();
        stillGrid_.Meeting(lo, hi, candidates_);
        // Still triggers first, then the other still ones: a solid collider pairs only with
        // a trigger, so it looks at the first part alone.
        triggersMet_ = static_cast<size_t>(
            std::partition(candidates_.begin(), candidates_.end(), [](const ColliderBody* c) { return c->trigger; }) -
            candidates_.begin());
        each([&](ColliderBody& b) { Retest(b, true); });
    }
    // Once a body moves it, Bullet has its pairs: only the ones it held are looked at.
    for (ColliderBody* b : movingDue_) Retest(*b, false);
    for (ColliderBody* b : queue_) b->retest = b->together = false;
    for (ColliderBody* b : movingDue_) b->retest = b->together = false;
    retest_.clear();
    ++retests_;
}

// Its still pairs against what the last query found (`queried`), or none.
void PhysicsWorld::Retest(ColliderBody& b, bool queried) {
    // Both moved: the lower id's test decides their pair.
    auto decidedElsewhere = [&](const ColliderBody& other) { return other.retest && other.id < b.id; };
    // Both moved only with the root they share: the pair keeps its answer, so it is kept with
    // the partners held below (while the boxes meet, as the walk would find it).
    auto carried = [&](const ColliderBody& other) { return b.together && other.together && other.root == b.root; };
    overlapping_.clear();
    if (queried) {
        size_t end = b.trigger ? candidates_.size() : triggersMet_;
        for (size_t i = 0; i < end; ++i) {
            ColliderBody* c = candidates_[i];
            // Both still (the grid holds no other), and a trigger among them.
            if (c != &b && StillBoxMeets(*c, b.boxMin, b.boxMax) && !decidedElsewhere(*c) && !carried(*c) &&
                StillOverlap(b, *c))
                overlapping_.push_back(c);
        }
    }
    held_.clear();
    kept_.clear();
    bool gone = false;
    for (BodyRef& other : b.stillPartners) {
        ColliderBody* o = Find(other);
        if (!o) {
            gone = true;  // dropped without an exit
            continue;
        }
        if (decidedElsewhere(*o) || (carried(*o) && StillBoxMeets(*o, b.boxMin, b.boxMax)))
            kept_.push_back(other);
        else
            held_.push_back(o);
    }
    // Mostly it overlaps what it held: then nothing begins or ends and its list stays.
    if (!gone && overlapping_.size() == held_.size() && held_.size() <= kFewPartners &&
        std::all_of(overlapping_.begin(), overlapping_.end(), [&](const ColliderBody* n) {
            for (const ColliderBody* h : held_)  // a few: a plain walk
                if (h == n) return true;
            return false;
        })) {
        b.stale = 0;
        return;
    }
    auto byId = [](const ColliderBody* x, const ColliderBody* y) { return x->id < y->id; };
    std::sort(overlapping_.begin(), overlapping_.end(), byId);
    std::sort(held_.begin(), held_.end(), byId);
    for (auto n = overlapping_.begin(), h = held_.begin(); n != overlapping_.end() || h != held_.end();) {
        if (h == held_.end() || (n != overlapping_.end() && (*n)->id < (*h)->id)) {
            triggers_.Still(KeyOf(b.id, (*n)->id), true);
            std::vector<BodyRef>& partners = (*n)->stillPartners;
            Room(partners, partners.size() + 1);
            partners.push_back({b.id, b.index});
            ++n;
        } else if (n == overlapping_.end() || (*h)->id < (*n)->id) {
            triggers_.Still(KeyOf(b.id, (*h)->id), false);
            Forget(**h, b.id);
            ++h;
        } else {
            ++n, ++h;
        }
    }
    Room(b.stillPartners, overlapping_.size() + kept_.size());
    b.stillPartners.clear();
    for (const ColliderBody* o : overlapping_) b.stillPartners.push_back({o->id, o->index});
    b.stillPartners.insert(b.stillPartners.end(), kept_.begin(), kept_.end());
    b.stale = 0;
}

// A collider going leaves its id with its partners, without an exit; a partner clears out
// gone ids once they are half its list, so this costs no more than the pairs it had.
void PhysicsWorld::DropStillPairs(ColliderBody& b) {
    for (BodyRef& other : b.stillPartners) {
        ColliderBody* o = Find(other);
        if (!o) continue;
        ColliderBody& p = *o;
        if (++p.stale * 2 <= p.stillPartners.size()) continue;
        std::erase_if(p.stillPartners, [&](const BodyRef& q) { return q.id == b.id || !byId_.contains(q.id); });
        p.stale = 0;
    }
    b.stillPartners.clear();
    stillGrid_.Take(b);
}

ColliderBody* PhysicsWorld::FindMoved(BodyRef& p) {
    auto found = byId_.find(p.id);
    if (found == byId_.end()) return nullptr;
    p.at = found->second->index;
    return found->second;
}

}  // namespace detail

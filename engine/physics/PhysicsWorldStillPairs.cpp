// Still pairs: trigger pairs of two colliders that no body moves (static, kinematic, carried
// by their transforms, character controllers). Bullet would hold every such pair in its pair
// cache and walk them all at every step, asleep or not: 2,000 stacked triggers make two
// million. So they are kept here instead: each collider holds the ids of the still colliders
// it overlaps, and a collider that moved, was enabled or rebuilt is tested again against what
// its box meets; the differences begin and end pairs, told to triggers_ with Bullet's own.
#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace detail {
namespace {
struct Candidates : btBroadphaseAabbCallback {
    explicit Candidates(std::vector<ColliderBody*>& into) : found(into) { found.clear(); }
    bool process(const btBroadphaseProxy* proxy) override {
        if (auto* b = BodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))) found.push_back(b);
        return true;
    }
    std::vector<ColliderBody*>& found;
};

bool StillPair(const ColliderBody& a, const ColliderBody& b) {
    return &a != &b && !a.dynamic && !b.dynamic && (a.trigger || b.trigger);
}

PairKey KeyOf(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

void Forget(ColliderBody& b, uint64_t id) {
    auto it = std::find(b.stillPartners.begin(), b.stillPartners.end(), id);
    if (it == b.stillPartners.end()) return;
    *it = b.stillPartners.back();
    b.stillPartners.pop_back();
}
}  // namespace

void PhysicsWorld::RetestStillPairs() {
    for (uint64_t id : retest_) {
        auto found = byId_.find(id);
        if (found == byId_.end()) continue;
        ColliderBody& b = *found->second;
        // Both moved: the lower id's test decides their pair.
        auto decidedElsewhere = [&](const ColliderBody& other) { return other.retest && other.id < b.id; };
        overlapping_.clear();
        if (!b.dynamic) {  // once a body moves it, Bullet has its pairs
            const btBroadphaseProxy* box = b.body->getBroadphaseHandle();
            Candidates meets(candidates_);
            broadphase_->aabbTest(box->m_aabbMin, box->m_aabbMax, meets);
            for (ColliderBody* c : candidates_)
                if (StillPair(b, *c) && !decidedElsewhere(*c) &&
                    ShapesOverlap(*b.shape, b.body->getWorldTransform(), *c->shape, c->body->getWorldTransform()))
                    overlapping_.push_back(c->id);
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
                byId_[*n]->stillPartners.push_back(b.id);
                ++n;
            } else if (n == overlapping_.end() || *h < *n) {
                triggers_.Still(KeyOf(b.id, *h), false);
                Forget(*byId_[*h], b.id);
                ++h;
            } else {
                ++n, ++h;
            }
        }
        b.stillPartners.assign(overlapping_.begin(), overlapping_.end());
        b.stillPartners.insert(b.stillPartners.end(), kept_.begin(), kept_.end());
        b.stale = 0;
    }
    for (uint64_t id : retest_)
        if (auto found = byId_.find(id); found != byId_.end()) found->second->retest = false;
    retest_.clear();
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
}

}  // namespace detail

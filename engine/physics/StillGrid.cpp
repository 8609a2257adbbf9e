/*
 * Files bodies under the square ground columns their boxes cover, so that a query looks mainly at
 * those near it. A hash table turns a column's coordinates into an index, and each index heads a
 * linked list of entries. A body's own entries are chained too, so it is taken out without a
 * search. Bodies covering too many columns sit in a plain list that every query reads. Height
 * plays no part in the filing.
 */
#include "engine/physics/StillGrid.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace detail {
namespace {
constexpr double kColumn = 3;     // metres a side
// A box over columns 0 to 3 is still filed, with at most 16 entries a body; one over 0 to 4 goes
// aside.
constexpr int32_t kWidest = 4;    // columns a side a collider may cover before it goes aside
constexpr double kFar = 1e6;      // columns; a box beyond is filed at the edge

// Any order-keeping map from a coordinate to its column finds every pair of boxes that meet.
int32_t ColumnOf(btScalar v) {
    double c = static_cast<double>(v) / kColumn;
    if (!(c > -kFar)) c = -kFar;  // NaN too
    if (c > kFar) c = kFar;
    // Adding kFar before the cast makes it round down on both sides of zero: v = -1 gives c =
    // -0.33 and column -1, not 0.
    return static_cast<int32_t>(c + kFar) - static_cast<int32_t>(kFar);
}

// The cast to 32 bits keeps a negative z from spilling its sign into x's half.
uint64_t KeyOf(int32_t x, int32_t z) { return uint64_t{static_cast<uint32_t>(x)} << 32 | static_cast<uint32_t>(z); }

// The mask needs `size` to be a power of two; the table starts at 64 and only doubles.
size_t SlotOf(uint64_t key, size_t size) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (size - 1); }
}  // namespace

int32_t StillGrid::Column(uint64_t key, bool make) {
    if (slots_.empty()) {
        if (!make) return -1;
        slots_.assign(64, {0, -1});
    }
    // Linear probing: columns are never removed, so the first empty slot proves the key absent.
    // The table stays at most half full, so there always is one.
    for (size_t i = SlotOf(key, slots_.size());; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i].column >= 0 && slots_[i].key == key) return slots_[i].column;
        if (slots_[i].column >= 0) continue;
        if (!make) return -1;
        if ((heads_.size() + 1) * 2 > slots_.size()) {  // half full: twice the room, then look again
            std::vector<Slot> old(slots_.size() * 2, {0, -1});
            old.swap(slots_);
            for (const Slot& s : old) {
                if (s.column < 0) continue;
                size_t j = SlotOf(s.key, slots_.size());
                while (slots_[j].column >= 0) j = (j + 1) & (slots_.size() - 1);
                slots_[j] = s;
            }
            // The slot index found above means nothing in the larger table, so the probe starts
            // over.
            return Column(key, true);
        }
        slots_[i] = {key, static_cast<int32_t>(heads_.size())};
        heads_.push_back(-1);
        return slots_[i].column;
    }
}

// The loose box moves now and then only.
void StillGrid::Refile(ColliderBody& b) {
    const btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
    const btVector3 &lo = proxy->m_aabbMin, &hi = proxy->m_aabbMax;
    GridPlace& g = b.grid;
    int32_t x0 = ColumnOf(lo.x()), z0 = ColumnOf(lo.z()), x1 = ColumnOf(hi.x()), z1 = ColumnOf(hi.z());
    bool aside = static_cast<int64_t>(x1) - x0 >= kWidest || static_cast<int64_t>(z1) - z0 >= kWidest;
    if (g.filed && g.aside == aside && (aside || (g.x0 == x0 && g.z0 == z0 && g.x1 == x1 && g.z1 == z1))) {
        g.lo = lo, g.hi = hi;
        return;
    }
    // Must come before the place is overwritten, since it unlinks by the old `first` and `aside`.
    Take(b);
    g = {lo, hi, x0, z0, x1, z1, -1, true, aside, g.mark};
    if (aside) {
        aside_.push_back(&b);
        return;
    }
    for (int32_t x = x0; x <= x1; ++x) {
        for (int32_t z = z0; z <= z1; ++z) {
            int32_t column = Column(KeyOf(x, z), true);
            int32_t e = free_;
            if (e >= 0) {
                free_ = entries_[static_cast<size_t>(e)].next;
            } else {
                e = static_cast<int32_t>(entries_.size());
                entries_.emplace_back();
            }
            // Taken only after Column, which may grow heads_ and move its contents.
            int32_t& head = heads_[static_cast<size_t>(column)];
            entries_[static_cast<size_t>(e)] = {&b, head, -1, column, g.first};
            if (head >= 0) entries_[static_cast<size_t>(head)].prev = e;
            head = e;
            g.first = e;
        }
    }
}

void StillGrid::Take(ColliderBody& b) {
    GridPlace& g = b.grid;
    if (!g.filed) return;
    g.filed = false;
    if (g.aside) {
        *std::find(aside_.begin(), aside_.end(), &b) = aside_.back();
        aside_.pop_back();
        return;
    }
    for (int32_t e = g.first; e >= 0;) {
        Entry& entry = entries_[static_cast<size_t>(e)];
        if (entry.prev >= 0)
            entries_[static_cast<size_t>(entry.prev)].next = entry.next;
        else
            heads_[static_cast<size_t>(entry.column)] = entry.next;
        if (entry.next >= 0) entries_[static_cast<size_t>(entry.next)].prev = entry.prev;
        int32_t sibling = entry.sibling;
        // From here `next` chains the unused entries, which Refile takes before adding new ones.
        entry.next = free_;
        free_ = e;
        e = sibling;
    }
    g.first = -1;
}

void StillGrid::Visit(int32_t column, const btVector3& lo, const btVector3& hi, std::vector<ColliderBody*>& out) {
    const uint64_t mark = mark_;  // at hand: the marks it writes are not the grid's
    const Entry* entries = entries_.data();
    for (int32_t e = heads_[static_cast<size_t>(column)]; e >= 0; e = entries[e].next) {
        ColliderBody* c = entries[e].body;
        if (c->grid.mark == mark) continue;
        // Marked before the box test, so a body in several columns is tested once even when it
        // fails.
        c->grid.mark = mark;
        if (StillBoxMeets(*c, lo, hi)) out.push_back(c);
    }
}

void StillGrid::Meeting(const btVector3& lo, const btVector3& hi, std::vector<ColliderBody*>& out) {
    ++mark_;
    int32_t x0 = ColumnOf(lo.x()), z0 = ColumnOf(lo.z()), x1 = ColumnOf(hi.x()), z1 = ColumnOf(hi.z());
    // In 64 bits, as a query may span 2,000,001 columns a side, whose square overflows 32.
    int64_t area = (static_cast<int64_t>(x1) - x0 + 1) * (static_cast<int64_t>(z1) - z0 + 1);
    // With 40 columns made, a query of 10 by 10 visits those 40 instead of doing 100 lookups.
    if (area > static_cast<int64_t>(heads_.size())) {  // wider than the columns there are: walk them all
        for (size_t column = 0; column < heads_.size(); ++column) Visit(static_cast<int32_t>(column), lo, hi, out);
    } else {
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t z = z0; z <= z1; ++z)
                if (int32_t column = Column(KeyOf(x, z), false); column >= 0) Visit(column, lo, hi, out);
    }
    for (ColliderBody* c : aside_)
        if (StillBoxMeets(*c, lo, hi)) out.push_back(c);
}

}  // namespace detail
